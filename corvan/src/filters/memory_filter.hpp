// A filter over bytes in memory: written as an output filter, then read as an input filter.
#pragma once

#include "filters/filter.hpp"

namespace corvan::filters {

class MemoryFilter final : public Filter {
public:
    /// Room for `reserve` bytes to begin with; it grows as it is written.
    MemoryFilter(uint32_t reserve, bool is_input);

    std::string_view Name() const override { return "MemoryFilter"; }
    Direction Mode() const override { return m_input ? Direction::Input : Direction::Output; }
    bool CanSeek() const override { return true; }

    /// The bytes written become the data to read, from the start.
    void SetAsInput();
    /// Empty, and an output filter again.
    void Reset();
    const Bytes& Data() const { return m_data; }

protected:
    size_t Produce(uint8_t* out, size_t size) override;
    void Accept(std::span<const uint8_t> bytes) override;
    void MoveTo(uint64_t target) override;
    uint64_t DataLength() override { return m_data.size(); }

private:
    Bytes m_data;
    size_t m_read = 0;
    bool m_input;
};

/// A new input filter over a copy of `bytes`, registered for the caller.
ZDL_Filter PublishInputOver(std::span<const uint8_t> bytes);
inline ZDL_Filter PublishInputOver(std::string_view bytes) {
    return PublishInputOver({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

}  // namespace corvan::filters
