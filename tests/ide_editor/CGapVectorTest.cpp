/*
 * Checks CGapVector<std::string> against a std::vector model. Each of 3000 seeded random steps
 * inserts or erases the same range in both, then compares their sizes and one random element. At
 * the end every element is compared.
 */
#include "ide/editor/CGapVector.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace ide;

namespace {

// Random edits anywhere, mirrored on a std::vector: the gap must never show or lose an
// element, whatever way it moves and however often it grows.
TEST(CGapVectorTest, FollowsAVectorThroughRandomEdits)
{
    std::mt19937 random(7);
    CGapVector<std::string> gap(std::vector<std::string>{"a", "b", "c"}, 2);
    std::vector<std::string> model{"a", "b", "c"};
    int next = 0;
    for (int step = 0; step < 3000; ++step) {
        size_t pos = random() % (model.size() + 1);
        if (random() % 3 != 0 || model.empty()) {
            // Steps 0, 100, 200 and so on may insert up to 5000 values in one call, which forces a
            // large growth at once; other steps insert 1 to 4.
            size_t count = 1 + random() % (step % 100 == 0 ? 5000 : 4);
            std::vector<std::string> values;
            for (size_t i = 0; i < count; ++i)
                values.push_back("v" + std::to_string(next++));
            std::copy(values.begin(), values.end(), gap.InsertEmpty(pos, count));
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(pos), values.begin(), values.end());
        } else {
            // Erasing runs only on a non-empty model, so size() - 1 cannot wrap. pos may equal
            // size() and is pulled back to the last element, and count never runs past the end.
            pos = std::min(pos, model.size() - 1);
            size_t count = std::min<size_t>(1 + random() % 50, model.size() - pos);
            gap.Erase(pos, count);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(pos),
                        model.begin() + static_cast<std::ptrdiff_t>(pos + count));
        }
        ASSERT_EQ(gap.size(), model.size()) << "step " << step;
        size_t probe = random() % (model.size() + 1);
        if (probe < model.size()) {
            ASSERT_EQ(gap[probe], model[probe]) << "step " << step;
        }
    }
    for (size_t i = 0; i < model.size(); ++i)
        ASSERT_EQ(gap[i], model[i]);
}

} // namespace
