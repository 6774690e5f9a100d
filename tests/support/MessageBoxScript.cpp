/*
 * Replaces the message-box handler for the script's lifetime: each box is recorded, then answered
 * by the oldest queued step, whose action runs before its result is returned; the destructor puts
 * the earlier handler back.
 */
#include "support/MessageBoxScript.h"

#include <QStringList>
#include <gtest/gtest.h>

MessageBoxScript::MessageBoxScript()
{
    previous_ = SetMessageBoxHandler([this](const TMessageBoxRequest& request) {
        shown_.push_back({request.kind, request.text, request.buttons});
        if (answers_.empty()) {
            ADD_FAILURE() << "unexpected message box: " << request.text.toStdString();
            // With no step queued, the box gets No if it offers No, else Cancel if it offers
            // Cancel, else Ok.
            return int((request.buttons & mbNo) ? mrNo : (request.buttons & mbCancel) ? mrCancel : mrOk);
        }
        Step step = std::move(answers_.front());
        answers_.pop_front();
        if (step.whileOpen)
            step.whileOpen();
        return step.result;
    });
}

MessageBoxScript::~MessageBoxScript()
{
    SetMessageBoxHandler(std::move(previous_));
}

MessageBoxScript& MessageBoxScript::Answer(int result, std::function<void()> whileOpen)
{
    answers_.push_back({result, std::move(whileOpen)});
    return *this;
}

QStringList MessageBoxScript::Texts() const
{
    QStringList texts;
    for (const Shown& box : shown_)
        texts << box.text;
    return texts;
}
