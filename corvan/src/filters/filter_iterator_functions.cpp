// An iterator over the bytes of an input filter. It reads through a filter reader, so that it holds the filter
// weakly, as readers do, and refuses work once the filter is gone.
#include "filters/cursors.hpp"
#include "objects/iterator.hpp"

namespace {

class FilterInputIterator final : public corvan::Iterator {
public:
    explicit FilterInputIterator(const std::shared_ptr<corvan::filters::Filter>& filter) : m_reader(filter) {}

    ZDL_IteratorItem Kind() const override { return ZDL_IteratorItem_Int; }
    bool HasNext() override { return m_reader.Target()->Peek() >= 0; }
    void Next() override { m_reader.Get(); }
    const void* Current() override {
        m_item = m_reader.Target()->Peek();
        return &m_item;
    }

private:
    corvan::filters::FilterReader m_reader;
    int32_t m_item = 0;
};

}  // namespace

ZDL_Exception ZDL_FilterCreateInputIterator(ZDL_Filter filter, ZDL_Iterator* result) {
    return corvan::Guard([&] {
        auto& out = corvan::Out(result, "result");
        const auto source = corvan::Resolve(filter);
        source->RequireInput();
        out = corvan::Iterator::Publish(std::make_shared<FilterInputIterator>(source));
    });
}
