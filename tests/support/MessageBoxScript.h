#pragma once
// A scripted stand-in for the message boxes: answers are queued in advance,
// every box shown is recorded, and an action can run while a box is "open"
// (as if events arrived during its modal loop). A box with no queued answer
// fails the test.

#include "platform/MessageBox.h"

#include <deque>
#include <functional>
#include <vector>

class MessageBoxScript {
public:
    MessageBoxScript();
    ~MessageBoxScript();

    // Queues the answer to the next box; `whileOpen` runs before it returns.
    MessageBoxScript& Answer(int result, std::function<void()> whileOpen = {});

    struct Shown {
        TMsgKind kind;
        QString text;
        unsigned buttons;
    };
    const std::vector<Shown>& ShownBoxes() const { return shown_; }
    QStringList Texts() const;
    int Pending() const { return int(answers_.size()); }

private:
    struct Step {
        int result;
        std::function<void()> whileOpen;
    };
    std::deque<Step> answers_;
    std::vector<Shown> shown_;
    MessageBoxHandler previous_;
};
