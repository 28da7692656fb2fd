// What the rasterizer and drawing commands share: optional records, buffer sizes and separation replies.
#pragma once

#include <cstdint>
#include <optional>

#include "core/commandkinds.h"
#include "corvan/rendering.h"

namespace zandrel {

/// A record that may be sent as null, for no record.
template <class Record>
std::optional<Record> OptionalRecord(const WorkerDictionary& data, const char* key) {
    const auto record = RequireRecordOrNull(data, key);
    if (!record) return std::nullopt;
    return ReadRecord<Record>(*record);
}

inline std::optional<ZDL_Rect> OptionalRect(const WorkerDictionary& data, const char* key) {
    return OptionalRecord<ZDL_Rect>(data, key);
}

/// stride × height in 64 bits; negative factors and 2^31 bytes or more are refused before anything is allocated.
size_t BufferSize(int64_t stride, int64_t height);

/// The library's list of separations while a command converts it.
struct SeparationList {
    ZDL_SeparationList value{};
    SeparationList() = default;
    SeparationList(const SeparationList&) = delete;
    SeparationList& operator=(const SeparationList&) = delete;
    ~SeparationList();
    /// {data, data_size, separation_name, c, m, y, k} for each separation, in the library's order.
    WorkerArray Records() const;
};

}  // namespace zandrel
