/*
 * Shares one formula's answers among threads, keyed by the text of X. The first thread to ask for
 * an X claims it with an empty entry, works it out unlocked and fills the entry in; others asking
 * for it sleep until then. One mutex guards the answers and the totals.
 */
#include "calculator/knownanswers.h"

#include "engine/numbertext.h"

#include <chrono>

namespace calculator {

std::string KnownAnswers::keyOf(double x)
{
    return engine::numberText(x);
}

PointValue KnownAnswers::at(PointEvaluator &evaluator, double x)
{
    const std::string key = keyOf(x);
    for (;;) {
        std::unique_lock lock(m_mutex);
        // Inserts an empty entry only where there is none, so exactly one thread gets added as
        // true and leaves the loop as the claimant.
        const auto [entry, added] = m_answers.try_emplace(key);
        if (added)
            break;
        if (entry->second.value)
            return *entry->second.value;
        // Looked up afresh once woken: the thread working it out may have given it up.
        m_answered.wait(lock, [&] {
            const auto now = m_answers.find(key);
            return now == m_answers.end() || now->second.value.has_value();
        });
    }
    // Claimed: worked out outside the lock. Should it fail, the claim is given up so that no
    // thread waits for it for ever.
    struct Claim
    {
        KnownAnswers &known;
        const std::string &key;
        bool kept = false;
        ~Claim()
        {
            // Reached with kept false when evaluator.at() throws. A woken thread then finds no
            // entry and may claim the X itself.
            if (kept)
                return;
            const std::lock_guard lock(known.m_mutex);
            known.m_answers.erase(key);
            known.m_answered.notify_all();
        }
    } claim{*this, key};
    const auto start = std::chrono::steady_clock::now();
    PointValue point = evaluator.at(x);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // Declared after claim, so it is released before claim's destructor, which may lock the same
    // mutex.
    const std::lock_guard lock(m_mutex);
    m_answers[key].value = point;
    claim.kept = true;
    m_seconds += took.count();
    ++m_timed;
    ++m_workedOut;
    m_answered.notify_all();
    return point;
}

std::optional<PointValue> KnownAnswers::find(double x) const
{
    const std::string key = keyOf(x);
    const std::lock_guard lock(m_mutex);
    const auto entry = m_answers.find(key);
    if (entry == m_answers.end())
        return std::nullopt;
    // Still empty while another thread works the X out: find() does not wait.
    return entry->second.value;
}

void KnownAnswers::add(double x, const PointValue &point)
{
    const std::lock_guard lock(m_mutex);
    const auto [entry, added] = m_answers.try_emplace(keyOf(x));
    // Also fills an entry another thread has claimed, which lets its waiters go on early.
    if (!entry->second.value) {
        entry->second.value = point;
        m_answered.notify_all();
    }
}

void KnownAnswers::noteTime(double seconds, std::size_t points)
{
    const std::lock_guard lock(m_mutex);
    m_seconds += seconds;
    m_timed += points;
}

double KnownAnswers::secondsPerPoint() const
{
    const std::lock_guard lock(m_mutex);
    // One point of 0.2 s from at() and noteTime(0.8, 4) give 1.0 / 5 = 0.2.
    return m_timed == 0 ? 0 : m_seconds / double(m_timed);
}

std::size_t KnownAnswers::workedOut() const
{
    const std::lock_guard lock(m_mutex);
    return m_workedOut;
}

} // namespace calculator
