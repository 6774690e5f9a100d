#pragma once
// Time, timers and waiting. The program runs on the real monotonic clock and
// QTimer; a test can switch to virtual time before it creates any timer, and
// then moves time on with VirtualTime::Advance, which fires the due timers in
// order without waiting.

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>

// Milliseconds of a monotonic clock, 64 bits (never wraps).
qint64 TickCount();

// The local date and time of the wall clock; under virtual time the moment
// set by VirtualTime::SetDateTime, moved on with the virtual clock.
QDateTime CurrentDateTime();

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
    // The wall-clock moment of the virtual clock's present; until this is
    // called, 14 December 2026 09:00:00 local time at Enable.
    static void SetDateTime(const QDateTime& moment);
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
    // Fires on the millisecond rather than with the few per cent of slack a
    // coarse timer is allowed (a minute on a 20-minute period).
    void SetPrecise(bool precise);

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
