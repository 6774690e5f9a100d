/*
 * Installs itself as an event filter on one progress bar and appends the bar's value at each paint
 * event to Values; Last gives the newest value, or nothing before the first paint.
 */
#pragma once
// The values a progress bar showed each time it was painted, in order.

#include <QEvent>
#include <QObject>
#include <QProgressBar>
#include <optional>
#include <vector>

class GaugePaints : public QObject {
public:
    explicit GaugePaints(QProgressBar* gauge) : gauge_(gauge) { gauge->installEventFilter(this); }

    std::vector<int> Values;
    std::optional<int> Last() const
    {
        return Values.empty() ? std::nullopt : std::optional<int>(Values.back());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == gauge_ && event->type() == QEvent::Paint)
            Values.push_back(gauge_->value());
        // Returning false lets the bar paint as usual.
        return false;
    }

private:
    QProgressBar* gauge_;
};
