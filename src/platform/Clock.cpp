/*
 * Supplies the monotonic tick count, the local date-time, waits that handle messages, and window
 * timers, each running either on the real clock and QTimer or on one shared virtual state. While
 * that state is active, TickCount and CurrentDateTime read its clock, an enabled timer joins its
 * list when restarted instead of starting its QTimer, and Advance fires the listed timers in order
 * of due time. Under virtual time MSecDelay advances the clock itself, so a handler that waits
 * moves time on.
 */
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace {
// Shared by every clock function and timer; timers lists the enabled ones with a positive
// interval, and dateTimeBase paired with dateTimeBaseMs lets CurrentDateTime follow now.
struct VirtualState {
    bool active = false;
    qint64 now = 0;
    std::vector<TTimer*> timers; // enabled virtual timers
    QDateTime dateTimeBase;      // the wall clock at dateTimeBaseMs
    qint64 dateTimeBaseMs = 0;
};

VirtualState& Virtual()
{
    static VirtualState state;
    return state;
}

QElapsedTimer& RealClock()
{
    // Started on its first use, so real ticks count from the first TickCount call.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock;
}
} // namespace

qint64 TickCount()
{
    if (Virtual().active)
        return Virtual().now;
    return RealClock().elapsed();
}

QDateTime CurrentDateTime()
{
    // E.g. a base of 09:00:00 set at virtual 1000 ms, with now at 4500 ms, gives 09:00:03.500.
    if (Virtual().active)
        return Virtual().dateTimeBase.addMSecs(Virtual().now - Virtual().dateTimeBaseMs);
    return QDateTime::currentDateTime();
}

void ProcessMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void MSecDelay(int ms)
{
    if (Virtual().active) {
        VirtualTime::Advance(ms);
        return;
    }
    QElapsedTimer waited;
    waited.start();
    // With no application object there is no event loop to run; a negative ms sleeps not at all.
    if (!QCoreApplication::instance()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max(ms, 0)));
        return;
    }
    // Sleeps until the next event; the wake-up timer is the last one. (The
    // processEvents overload with a time limit returns at once when nothing
    // is pending, which would spin.)
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    // processEvents may return on any event, so the wake timer is rearmed for the remaining time,
    // at least 1 ms: with 97 of 100 ms gone it waits 3 ms.
    while (waited.elapsed() < ms) {
        wake.start(int(std::max<qint64>(1, ms - waited.elapsed())));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

void VirtualTime::Enable(qint64 startMs)
{
    Virtual().active = true;
    Virtual().now = startMs;
    Virtual().timers.clear();
    Virtual().dateTimeBase = QDateTime(QDate(2026, 12, 14), QTime(9, 0));
    Virtual().dateTimeBaseMs = startMs;
}

void VirtualTime::SetDateTime(const QDateTime& moment)
{
    Virtual().dateTimeBase = moment;
    Virtual().dateTimeBaseMs = Virtual().now;
}

void VirtualTime::Disable()
{
    for (TTimer* t : Virtual().timers)
        t->virtual_ = false;
    Virtual().timers.clear();
    Virtual().active = false;
}

bool VirtualTime::Active()
{
    return Virtual().active;
}

qint64 VirtualTime::Now()
{
    return Virtual().now;
}

void VirtualTime::Advance(qint64 ms)
{
    VirtualState& v = Virtual();
    const qint64 target = v.now + ms;
    // Each round fires the earliest timer due by target. E.g. with interval 2000 and due 2000,
    // Advance(5000) from 0 fires at 2000 and 4000, stops at due 6000 and ends at 5000.
    for (;;) {
        TTimer* next = nullptr;
        for (TTimer* t : v.timers)
            if (t->due_ <= target && (!next || t->due_ < next->due_))
                next = t;
        if (!next)
            break;
        v.now = std::max(v.now, next->due_);
        next->due_ = v.now + std::max(1, next->interval_);
        next->Fire();
        ProcessMessages();
    }
    // A handler that waited has moved the clock past `target` already.
    v.now = std::max(v.now, target);
    ProcessMessages();
}

TTimer::TTimer(QObject* parent, int intervalMs, bool enabled)
    : QObject(parent), interval_(intervalMs)
{
    connect(&timer_, &QTimer::timeout, this, &TTimer::Fire);
    SetEnabled(enabled);
}

// Leaves the virtual list so that Advance never fires a destroyed timer.
TTimer::~TTimer()
{
    auto& timers = Virtual().timers;
    timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
}

void TTimer::SetPrecise(bool precise)
{
    timer_.setTimerType(precise ? Qt::PreciseTimer : Qt::CoarseTimer);
}

void TTimer::SetInterval(int ms)
{
    if (ms == interval_)
        return;
    interval_ = ms;
    if (enabled_)
        Restart();
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (enabled_) {
        Restart();
        return;
    }
    timer_.stop();
    auto& timers = Virtual().timers;
    timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
    virtual_ = false;
}

void TTimer::Restart()
{
    if (interval_ <= 0) {
        // A zero interval never fires, like a window timer without a period.
        timer_.stop();
        auto& timers = Virtual().timers;
        timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
        virtual_ = false;
        return;
    }
    if (Virtual().active) {
        // virtual_ keeps the timer listed only once; a restart only moves its due time, e.g. now
        // 1000 and interval 2000 give 3000.
        if (!virtual_) {
            Virtual().timers.push_back(this);
            virtual_ = true;
        }
        due_ = Virtual().now + interval_;
        return;
    }
    timer_.start(interval_);
}

void TTimer::Fire()
{
    if (enabled_ && OnTimer)
        OnTimer();
}
