/*
 * Keeps the bookkeeping that filters share and leaves the bytes themselves to the virtual Produce,
 * Accept, MoveTo and DataLength. Read drains the bytes given back before it asks Produce for new
 * ones, and Write hands its bytes to Accept; both move position and count after the work has
 * succeeded. Attach and ReleaseAttached keep three links in step: the owning pointer down, the
 * weak pointer up, and the ownership between the handles.
 */
#include "filters/filter.hpp"

#include <algorithm>
#include <string>

namespace corvan::filters {

namespace {
constexpr size_t kDefaultBuffer = 16384;
constexpr uint32_t kLargestBuffer = uint32_t(1) << 26;
// Also the size of arrays that Skip and ReadRest put on the stack, so raising it costs stack
// space.
constexpr size_t kSkipChunk = 65536;

std::string NameOf(const Filter& filter) {
    return std::string(filter.Name());
}
}  // namespace

size_t BufferSize(uint32_t buf_sz) {
    // The largest size is 67108864 bytes and is itself accepted.
    if (buf_sz > kLargestBuffer) {
        throw Error("The buffer size " + std::to_string(buf_sz) + " is above the largest, " +
                    std::to_string(kLargestBuffer));
    }
    return buf_sz == 0 ? kDefaultBuffer : buf_sz;
}

ZDL_Filter Filter::Publish(std::shared_ptr<Filter> filter) {
    // The reference is taken before the pointer is moved away, so that the handle can still be
    // stored in the object.
    Filter& object = *filter;
    object.m_handle = Register<ZDL_Filter>(std::move(filter));
    return object.m_handle;
}

void Filter::RequireInput() const {
    if (Mode() == Direction::Input) return;
    if (Mode() == Direction::Output) throw Error("The " + NameOf(*this) + " filter is an output filter: it is written");
    throw Error("The " + NameOf(*this) + " filter has no filter attached to read from");
}

void Filter::RequireOutput() const {
    if (Mode() == Direction::Output) return;
    if (Mode() == Direction::Input) throw Error("The " + NameOf(*this) + " filter is an input filter: it is read");
    throw Error("The " + NameOf(*this) + " filter has no filter attached to write to");
}

void Filter::Restart() {
    // Rewound leaves the count and the stream length as they are; those two are cleared here.
    // Neither method calls MoveTo, so the caller has to bring its source back itself.
    Rewound();
    m_count = 0;
    m_length.reset();
}

void Filter::Rewound() {
    m_back.clear();
    m_position = 0;
}

size_t Filter::Read(uint8_t* out, size_t size) {
    RequireInput();
    // With a stream length of 10 and position 8, a read of 5 becomes 2. At or past the length it
    // becomes 0, and Produce is not called.
    if (m_length) size = std::min<uint64_t>(size, *m_length > m_position ? *m_length - m_position : 0);
    size_t done = 0;
    try {
        for (; done < size && !m_back.empty(); ++done) {
            out[done] = m_back.front();
            m_back.pop_front();
        }
        while (done < size) {
            const size_t produced = Produce(out + done, size - done);
            if (produced == 0) break;
            done += produced;
        }
    } catch (...) {
        // Bytes taken from `m_back` and new ones return in their order. If 3 came from there and 2
        // from Produce before the failure, all 5 go to the front, and the position has not moved
        // yet.
        m_back.insert(m_back.begin(), out, out + done);
        throw;
    }
    m_position += done;
    m_count += done;
    return done;
}

int Filter::Peek() {
    uint8_t byte;
    if (Read(&byte, 1) == 0) return -1;
    // Undoes the read in position and count, so a peek leaves both as they were.
    PutBack({&byte, 1});
    return byte;
}

uint64_t Filter::Skip(uint64_t count) {
    // Needed for a count of 0, where the loop would never reach the check in Read.
    RequireInput();
    uint8_t scratch[kSkipChunk];
    uint64_t skipped = 0;
    while (skipped < count) {
        const size_t got = Read(scratch, size_t(std::min<uint64_t>(kSkipChunk, count - skipped)));
        if (got == 0) break;
        skipped += got;
    }
    return skipped;
}

void Filter::PutBack(std::span<const uint8_t> bytes) {
    // Keeps the position from wrapping below 0.
    if (bytes.size() > m_position) throw Error("More bytes come back to the filter than were read from it");
    m_back.insert(m_back.begin(), bytes.begin(), bytes.end());
    m_position -= bytes.size();
    // The count can be smaller than the position after SetCount: with a count of 0, putting 1 byte
    // back leaves 0 instead of wrapping.
    m_count -= std::min<uint64_t>(m_count, bytes.size());
}

Bytes Filter::ReadRest() {
    RequireInput();
    const uint64_t start = m_position;
    Bytes data;
    try {
        uint8_t chunk[kSkipChunk];
        while (const size_t got = Read(chunk, sizeof chunk)) data.insert(data.end(), chunk, chunk + got);
    } catch (...) {
        // Read undoes just its own failed call; the chunks before it are already taken, so the
        // filter is moved back to the start. SeekTo does not restore the count.
        if (CanSeek()) SeekTo(start);
        throw;
    }
    return data;
}

void Filter::Write(std::span<const uint8_t> bytes) {
    RequireOutput();
    // Called before the position moves, so Accept sees where the write begins, and a throw leaves
    // position and count unchanged.
    Accept(bytes);
    m_position += bytes.size();
    m_count += bytes.size();
}

void Filter::Accept(std::span<const uint8_t>) {
    throw Error("The " + NameOf(*this) + " filter cannot be written");
}

void Filter::Seek(int64_t offset, ZDL_FilterSeekOrigin origin) {
    if (origin != ZDL_FilterSeekOrigin_Begin && origin != ZDL_FilterSeekOrigin_Current &&
        origin != ZDL_FilterSeekOrigin_End) {
        throw Error("Unknown seek origin " + std::to_string(int32_t(origin)));
    }
    // Comes before Size(), which may have to read a codec's data.
    if (!CanSeek()) throw Error("The " + NameOf(*this) + " filter cannot seek");
    const int64_t base = origin == ZDL_FilterSeekOrigin_Begin     ? 0
                         : origin == ZDL_FilterSeekOrigin_Current ? int64_t(m_position)
                                                                  : int64_t(Size());
    int64_t target;
    // From position 10, an offset of -11 gives -1 and is refused; -10 lands on 0.
    if (__builtin_add_overflow(base, offset, &target) || target < 0) {
        throw Error("Seeking by " + std::to_string(offset) + " goes before the start of the data");
    }
    SeekTo(uint64_t(target));
}

void Filter::SeekTo(uint64_t target) {
    if (!CanSeek()) throw Error("The " + NameOf(*this) + " filter cannot seek");
    if (Mode() == Direction::Input && m_length && target > *m_length) {
        throw Error("Position " + std::to_string(target) + " is past the stream length " + std::to_string(*m_length));
    }
    // First, since it may throw; the bytes given back and the position are then still valid.
    MoveTo(target);
    m_back.clear();
    m_position = target;
}

uint64_t Filter::Size() {
    const uint64_t length = DataLength();
    return Mode() == Direction::Input && m_length ? std::min(length, *m_length) : length;
}

uint64_t Filter::SetCount(uint64_t count) {
    return std::exchange(m_count, count);
}

void Filter::SetStreamLength(uint64_t length) {
    RequireInput();
    // An absolute position, not a number of bytes still to come.
    m_length = length;
}

void Filter::Attach(std::shared_ptr<Filter> filter) {
    if (!filter) throw Error("The filter to attach is null");
    if (!TakesAttached()) throw Error("The " + NameOf(*this) + " filter takes no attached filter");
    if (m_attached) throw Error("The " + NameOf(*this) + " filter already has an attached filter");
    if (filter->HasOwner()) throw Error("The filter to attach is already attached to another one");
    // The chain beneath `filter` has no cycle, so this walk ends.
    for (const Filter* at = filter.get(); at != nullptr; at = at->m_attached.get()) {
        // The walk starts at `filter` itself, so attaching a filter to itself is refused too. If A
        // already holds B, attaching A to B walks from A to B and stops here.
        if (at == this) throw Error("Attaching the filter would make its chain a cycle");
    }
    // The handle is read before `filter` is moved from on the next line.
    if (filter->m_handle != nullptr && m_handle != nullptr) SetOwner(filter->m_handle, m_handle);
    m_attached = std::move(filter);
    m_attached->m_owner = weak_from_this();
    try {
        OnAttach();
    } catch (...) {
        // Clears both links and the handle's owner again, so a codec that fails to start is left
        // with nothing attached.
        ReleaseAttached();
        throw;
    }
}

std::shared_ptr<Filter> Filter::ReleaseAttached() {
    if (!m_attached) return nullptr;
    if (m_attached->m_handle != nullptr) SetOwner(m_attached->m_handle, ZDL_Filter(nullptr));
    // From here HasOwner is false, and the filter can be attached elsewhere. Nothing is flushed.
    m_attached->m_owner.reset();
    return std::move(m_attached);
}

}  // namespace corvan::filters
