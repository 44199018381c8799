#include "sim/front/live/keys.h"

namespace sim::front::live {
namespace {

constexpr char Esc = '\x1b';

// The key of a plain byte; false for a byte that is no key.
bool Plain(char c, Key& key)
{
    const Key* k = key_named(std::string_view(&c, 1));
    if (k)
        key = *k;
    return k != nullptr;
}

// The arrows, by the final byte of their escape sequence.
bool Arrow(char final, Key& key)
{
    const char* const names[] = {"ArrowUp", "ArrowDown", "ArrowRight", "ArrowLeft"}; // A B C D
    const Key* k = final >= 'A' && final <= 'D' ? key_named(names[final - 'A']) : nullptr;
    if (k)
        key = *k;
    return k != nullptr;
}

} // namespace

std::vector<Key> KeyReader::feed(std::string_view bytes)
{
    pending_.append(bytes);
    std::vector<Key> keys;
    size_t i = 0;
    while (i < pending_.size()) {
        Key key{};
        if (pending_[i] != Esc) {
            if (Plain(pending_[i], key))
                keys.push_back(key);
            i++;
            continue;
        }
        if (i + 1 >= pending_.size())
            break; // a lone ESC so far
        const char kind = pending_[i + 1];
        if (kind == 'O') { // SS3: ESC O final
            if (i + 2 >= pending_.size())
                break;
            if (Arrow(pending_[i + 2], key))
                keys.push_back(key);
            i += 3;
        } else if (kind == '[') { // CSI: parameters, then a final byte 0x40..0x7e
            size_t end = i + 2;
            while (end < pending_.size() && !(pending_[end] >= 0x40 && pending_[end] <= 0x7e))
                end++;
            if (end >= pending_.size())
                break;
            if (end == i + 2 || pending_.compare(i + 2, end - i - 2, "1") == 0)
                if (Arrow(pending_[end], key))
                    keys.push_back(key);
            i = end + 1;
        } else { // Alt and a key: a key the board does not take
            i += 2;
        }
    }
    pending_.erase(0, i);
    return keys;
}

std::vector<Key> KeyReader::flush()
{
    std::vector<Key> keys;
    if (const Key* k = key_named("Escape"); k && pending_.size() == 1 && pending_[0] == Esc)
        keys.push_back(*k);
    pending_.clear();
    return keys;
}

void Taps::stroke(uint8_t button, int64_t now, bool alone)
{
    Strokes& keys = strokes_[button];
    const int64_t gap = keys.last < 0 ? -1 : now - keys.last;
    const bool close = alone && gap >= 0 && gap < RepeatGapMs;
    const bool after_pause = keys.after_pause;
    const int64_t before = keys.last;
    keys.last = now;
    keys.after_pause = alone && gap >= RepeatGapMs && gap <= RepeatDelayMs;
    if (close && (after_pause || repeating(button, now))) {
        // An auto-repeat: the stroke after the pause was its first step, not
        // a tap of its own.
        keys.repeating = now;
        if (!queue_.empty() && queue_.back().button == button && queue_.back().at == before)
            queue_.pop_back();
        return;
    }
    keys.repeating = -1;
    queue_.push_back({button, now, alone});
    if (queue_.size() > MaxWaiting)
        queue_.pop_front();
}

bool Taps::repeating(int button, int64_t now) const
{
    const int64_t at = strokes_[button].repeating;
    return at >= 0 && now - at < 2 * RepeatGapMs;
}

bool Taps::due(const Tap& tap, int64_t now) const
{
    return !tap.alone || now - tap.at >= RepeatGapMs;
}

int Taps::poll(int64_t now)
{
    if (held_ >= 0) {
        // Held on while its auto-repeat goes on, or may yet begin.
        const bool waiting = !queue_.empty() && due(queue_.front(), now);
        if (repeating(held_, now) || (held_alone_ && !waiting && now - pressed_at_ < RepeatDelayMs))
            return held_;
        held_ = -1;
        return -1; // the released poll between two presses
    }
    for (int button = 0; button < 5; button++)
        if (repeating(button, now)) {
            // An auto-repeat that began after its button was let go.
            held_ = button;
            held_alone_ = true;
            pressed_at_ = now;
            return held_;
        }
    if (queue_.empty() || !due(queue_.front(), now))
        return -1;
    held_ = queue_.front().button;
    held_alone_ = queue_.front().alone;
    pressed_at_ = now;
    queue_.pop_front();
    return held_;
}

} // namespace sim::front::live
