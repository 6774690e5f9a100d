#pragma once
// Time, timers and waiting. The program runs on the real monotonic clock and
// QTimer; a test can switch to virtual time before it creates any timer, and
// then moves time on with VirtualTime::Advance, which fires the due timers in
// order without waiting.

#include <QObject>
#include <QTimer>
#include <functional>

// Milliseconds of a monotonic clock, 64 bits (never wraps).
qint64 TickCount();

// Handles the window messages (events) that are pending, once.
void ProcessMessages();

// Waits ms milliseconds while handling window messages.
void MSecDelay(int ms);

class VirtualTime {
public:
    static void Enable(qint64 startMs = 0);
    static void Disable();
    static bool Active();
    static qint64 Now();
    // Moves virtual time on by ms, firing every timer that falls due on the
    // way, in order of due time; pending events are handled after each one.
    // A handler that waits moves time on further, and it never goes back.
    static void Advance(qint64 ms);
};

// A window timer: fires OnTimer every Interval ms while Enabled. Changing the
// interval of an enabled timer restarts its period; enabling an enabled timer
// does not.
class TTimer : public QObject {
    Q_OBJECT
public:
    explicit TTimer(QObject* parent = nullptr, int intervalMs = 1000, bool enabled = false);
    ~TTimer() override;

    void SetInterval(int ms);
    int Interval() const { return interval_; }
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }

    std::function<void()> OnTimer;

private:
    friend class VirtualTime;
    void Restart();
    void Fire();

    int interval_;
    bool enabled_ = false;
    bool virtual_ = false;
    qint64 due_ = 0;
    QTimer timer_;
};
