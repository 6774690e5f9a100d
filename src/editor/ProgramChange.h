#pragma once
// Changes the program makes to the editor's controls. The edit handlers of
// the pages treat every signal of a control as the operator's doing (mark
// the configuration as changed, push an undo snapshot); a change made by the
// program must reach none of them. `set` runs with the signals of the given
// controls blocked; `then` runs afterwards, for the part of a handler's
// logic the program does want (keeping a Tag in step, for instance).

#include <QObject>
#include <QSignalBlocker>
#include <functional>
#include <initializer_list>
#include <vector>

inline void ProgramChange(std::initializer_list<QObject*> controls, const std::function<void()>& set,
                          const std::function<void()>& then = {})
{
    {
        std::vector<QSignalBlocker> blockers;
        blockers.reserve(controls.size());
        for (QObject* control : controls)
            blockers.emplace_back(control);
        set();
    }
    if (then)
        then();
}
