// Undoing the TIFF and PNG predictors that Flate and LZW data may carry, one row at a time.
#include <cstdlib>
#include <string>

#include "filters/codec.hpp"
#include "runtime/errors.hpp"

namespace corvan::filters {

namespace {

constexpr int kLargestRow = 1 << 28;

class Predictor final : public Codec {
public:
    explicit Predictor(const DecodeParams& params) : m_png(params.predictor >= 10) {
        const int bits = params.bits_per_component;
        if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16) {
            throw Error("Unknown BitsPerComponent " + std::to_string(bits));
        }
        if (params.colors < 1 || params.colors > 32) throw Error("Unknown Colors " + std::to_string(params.colors));
        // The product is taken in 64 bits, as it could pass the range of int before it is
        // compared. The limit is in bytes, hence the 8.
        if (params.columns < 1 || int64_t(params.columns) * params.colors * bits > int64_t(kLargestRow) * 8) {
            throw Error("Unknown Columns " + std::to_string(params.columns));
        }
        m_bits = bits;
        m_components = params.colors;
        // Rows are padded to whole bytes: 10 columns of one 1-bit colour are 10 bits and take 2
        // bytes.
        m_row_size = size_t((int64_t(params.columns) * params.colors * bits + 7) / 8);
        // PNG prediction works on bytes, so pixels smaller than a byte take the byte before as
        // their left neighbour. Three 8-bit colours give 3, one 1-bit colour gives 1.
        m_pixel_size = std::max<size_t>(1, size_t(params.colors * bits / 8));
        // The first row is predicted from a row of zeros above it.
        m_previous.assign(m_row_size, 0);
        m_row.reserve(m_row_size + 1);
    }

    size_t Feed(std::span<const uint8_t> in, Bytes& out) override {
        // A PNG row has its type byte in front, which is not part of m_row_size.
        const size_t full = m_row_size + (m_png ? 1 : 0);
        for (uint8_t byte : in) {
            m_row.push_back(byte);
            // A row may be spread over several calls, and m_row holds the part that has come so
            // far.
            if (m_row.size() == full) PutRow(out);
        }
        return in.size();
    }
    void Finish(Bytes&) override {
        if (!m_row.empty()) throw Error("The predicted data ends inside a row");
    }

private:
    void PutRow(Bytes& out) {
        if (m_png) {
            UndoPng();
        } else {
            UndoTiff();
        }
        out.insert(out.end(), m_row.begin() + (m_png ? 1 : 0), m_row.end());
        // The next row is predicted from the restored bytes, so the copy is taken after the
        // undoing and without the type byte.
        m_previous.assign(m_row.begin() + (m_png ? 1 : 0), m_row.end());
        m_row.clear();
    }

    void UndoPng() {
        // Each row names its own type, whichever of the values 10 to 15 the parameters gave.
        const int type = m_row[0];
        uint8_t* row = m_row.data() + 1;
        const uint8_t* up = m_previous.data();
        for (size_t i = 0; i < m_row_size; ++i) {
            // The row is restored in place from left to right, so the byte to the left is already
            // the final one.
            const int left = i >= m_pixel_size ? row[i - m_pixel_size] : 0;
            const int above = up[i];
            const int corner = i >= m_pixel_size ? up[i - m_pixel_size] : 0;
            switch (type) {
                case 0:
                    break;
                case 1:
                    row[i] = uint8_t(row[i] + left);
                    break;
                case 2:
                    row[i] = uint8_t(row[i] + above);
                    break;
                case 3:
                    // The sum is taken as int and does not wrap at 256: left 200 and above 100
                    // average to 150, and a stored 10 becomes 160.
                    row[i] = uint8_t(row[i] + (left + above) / 2);
                    break;
                case 4:
                    row[i] = uint8_t(row[i] + Paeth(left, above, corner));
                    break;
                default:
                    throw Error("Unknown PNG predictor type " + std::to_string(type) + " in a row");
            }
        }
    }

    // Picks the neighbour closest to left + above - corner. With left 100, above 50 and corner 60
    // the estimate is 90, the distances are 10, 40 and 30, and left is taken.
    static int Paeth(int left, int above, int corner) {
        const int estimate = left + above - corner;
        const int to_left = std::abs(estimate - left);
        const int to_above = std::abs(estimate - above);
        const int to_corner = std::abs(estimate - corner);
        // The order of the comparisons settles ties: left wins over above, and above over corner.
        // An encoder breaks ties the same way, so another order would give wrong bytes.
        if (to_left <= to_above && to_left <= to_corner) return left;
        return to_above <= to_corner ? above : corner;
    }

    /// Each component adds the one to its left, modulo its width in bits.
    void UndoTiff() {
        if (m_bits == 8) {
            // The first pixel has nothing to its left and stays as it is.
            for (size_t i = m_pixel_size; i < m_row_size; ++i) m_row[i] = uint8_t(m_row[i] + m_row[i - m_pixel_size]);
            return;
        }
        const size_t count = m_row_size * 8 / size_t(m_bits);
        const uint32_t mask = (1u << m_bits) - 1;
        for (size_t i = size_t(m_components); i < count; ++i) {
            // Going upwards means the component to the left is already restored. With 4 bits, 9 +
            // 10 = 19 is cut to 3.
            Set(i, (Get(i) + Get(i - size_t(m_components))) & mask);
        }
    }
    uint32_t Get(size_t index) const {
        if (m_bits == 16) return uint32_t(m_row[2 * index]) << 8 | m_row[2 * index + 1];
        const size_t bit = index * size_t(m_bits);
        // Components are packed from the high bits down: index 2 at 2 bits starts at bit 4, so the
        // shift is 2.
        return (m_row[bit / 8] >> (8 - m_bits - bit % 8)) & ((1u << m_bits) - 1);
    }
    void Set(size_t index, uint32_t value) {
        if (m_bits == 16) {
            m_row[2 * index] = uint8_t(value >> 8);
            m_row[2 * index + 1] = uint8_t(value);
            return;
        }
        const size_t bit = index * size_t(m_bits);
        const int shift = 8 - m_bits - int(bit % 8);
        const uint8_t mask = uint8_t(((1u << m_bits) - 1) << shift);
        // Only this component's bits change, as its neighbours share the byte.
        m_row[bit / 8] = uint8_t((m_row[bit / 8] & ~mask) | (value << shift));
    }

    bool m_png;
    int m_bits = 8;
    int m_components = 1;
    size_t m_row_size = 0;
    size_t m_pixel_size = 1;
    Bytes m_row;
    Bytes m_previous;
};

// Runs two codecs in a row, the output of the first going through m_middle into the second.
class Pair final : public Codec {
public:
    Pair(std::unique_ptr<Codec> first, std::unique_ptr<Codec> second)
        : m_first(std::move(first)), m_second(std::move(second)) {}
    size_t Feed(std::span<const uint8_t> in, Bytes& out) override {
        const size_t taken = m_first->Feed(in, m_middle);
        Pass(out);
        // The count is in bytes of the first codec's input, the only ones the caller knows.
        return taken;
    }
    void Sync(Bytes& out) override {
        m_first->Sync(m_middle);
        Pass(out);
        m_second->Sync(out);
    }
    void Finish(Bytes& out) override {
        m_first->Finish(m_middle);
        // The last bytes of the first codec must reach the second before that one is finished.
        Pass(out);
        m_second->Finish(out);
    }
    // Only the first codec sees the end marker; the caller then calls Finish, which lets the
    // second check what it holds.
    bool Ended() const override { return m_first->Ended(); }

private:
    void Pass(Bytes& out) {
        m_second->Feed(m_middle, out);
        m_middle.clear();
    }
    std::unique_ptr<Codec> m_first;
    std::unique_ptr<Codec> m_second;
    Bytes m_middle;
};

}  // namespace

std::unique_ptr<Codec> NewPredictorDecoder(const DecodeParams& params) {
    // Predictor 1 means no prediction, and Pipe takes the null as leave to return the first codec
    // alone.
    if (params.predictor == 1) return nullptr;
    if (params.predictor != 2 && (params.predictor < 10 || params.predictor > 15)) {
        throw Error("Unknown Predictor " + std::to_string(params.predictor));
    }
    return std::make_unique<Predictor>(params);
}

std::unique_ptr<Codec> Pipe(std::unique_ptr<Codec> first, std::unique_ptr<Codec> second) {
    if (!second) return first;
    return std::make_unique<Pair>(std::move(first), std::move(second));
}

}  // namespace corvan::filters
