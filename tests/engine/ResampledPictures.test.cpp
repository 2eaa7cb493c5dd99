/*
 * Checks a cache of resampled pictures that decides which copies are worth keeping. A lookup
 * either returns a copy or says whether to make one, the caller then hands the finished copy over,
 * and the end of each frame advances the age by which entries are dropped. The tests play the
 * renderer's part and run frames by calling endFrame themselves.
 */
#include "engine/render/software/ResampledPictures.h"

#include <gtest/gtest.h>

#include <utility>

#include "engine/core/Ref.h"
#include "engine/nodes/Texture2D.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

class ResampledPicturesTest : public kpxtest::EngineTest {
protected:
    RefPtr<Texture2D> texture = Texture2D::createPicture("a.png", {16, 16}, false);
    ResampledPictures copies;

    // The tests vary just this one value, which is enough to make keys for the same texture
    // differ.
    ResampledPictures::Key keyFor(const Texture2D* of, int64_t scale) const {
        ResampledPictures::Key key;
        key.texture = of;
        key.values[6] = scale;
        return key;
    }
    // A copy of `bytes`, kept at `key` when the copies ask for one; whether they did.
    bool offer(const ResampledPictures::Key& key, size_t bytes) {
        if (!copies.find(key, bytes).makeOne) return false;
        // The surface must come out at exactly the given size for the byte totals to hold: 64
        // bytes make 4 rows of 16. From 2048 bytes up a row takes 2048, so larger sizes should be
        // multiples of that.
        const int width = bytes >= 2048 ? 512 : 4;  // rows of 4 x width bytes
        SurfacePtr copy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, static_cast<int>(bytes) / (4 * width)));
        copies.keep(key, const_cast<Texture2D*>(key.texture), std::move(copy));
        return true;
    }
};

TEST_F(ResampledPicturesTest, ACopyIsMadeOnTheSecondSightingWithinTwoFrames) {
    const auto key = keyFor(texture.get(), 1);
    EXPECT_FALSE(copies.find(key, 64).makeOne);  // drawn once: directly
    EXPECT_TRUE(copies.find(key, 64).makeOne);   // twice in one frame

    const auto next = keyFor(texture.get(), 2);
    EXPECT_FALSE(copies.find(next, 64).makeOne);
    copies.endFrame();
    EXPECT_TRUE(copies.find(next, 64).makeOne);  // again the next frame

    const auto animated = keyFor(texture.get(), 3);
    EXPECT_FALSE(copies.find(animated, 64).makeOne);
    copies.endFrame();
    copies.endFrame();
    EXPECT_FALSE(copies.find(animated, 64).makeOne);  // two frames later it counts afresh
    // Asking for a copy stores none. The cache grows only through keep.
    EXPECT_EQ(copies.size(), 0u);
}

TEST_F(ResampledPicturesTest, CopiesStayWithinTheirBoundsAndNeverLoseOneOfThisFrame) {
    EXPECT_FALSE(offer(keyFor(texture.get(), 0), ResampledPictures::kMaxCopyBytes + 16));  // too large ever
    // The second offer matters, because the first would be turned down anyway as a first sighting.
    EXPECT_FALSE(offer(keyFor(texture.get(), 0), ResampledPictures::kMaxCopyBytes + 16));
    const size_t bytes = ResampledPictures::kMaxCopyBytes;
    const int fit = static_cast<int>(ResampledPictures::kMaxBytes / bytes);
    for (int frame = 0; frame < 3; ++frame) {
        int kept = 0;
        for (int i = 0; i < fit + 4; ++i) {
            const auto key = keyFor(texture.get(), frame * 1000 + i);
            // Counts as the first sighting, so that the offer below is the second and can be
            // accepted.
            copies.find(key, bytes);
            kept += offer(key, bytes);
            EXPECT_LE(copies.bytes(), ResampledPictures::kMaxBytes);
        }
        // Four more copies are offered than fit, and those are refused instead of pushing out
        // copies from the same frame.
        EXPECT_EQ(kept, fit) << "frame " << frame;  // the older frames' copies made room
        copies.endFrame();
    }
}

TEST_F(ResampledPicturesTest, CopiesOfAFreedTextureOrUnusedForLongAreDropped) {
    RefPtr<Texture2D> other = Texture2D::createPicture("b.png", {16, 16}, false);
    const auto freed = keyFor(other.get(), 1), idle = keyFor(texture.get(), 1), used = keyFor(texture.get(), 2);
    for (const auto& key : {freed, idle, used}) {
        copies.find(key, 64);
        ASSERT_TRUE(offer(key, 64));
    }
    other = nullptr;
    host->runFrames(1);  // the autorelease pool lets it go
    copies.endFrame();
    EXPECT_EQ(copies.size(), 2u);
    // Only one of the two remaining keys is looked up, so the other reaches the idle limit and is
    // dropped. The 64 bytes left are the used copy.
    for (uint64_t frame = 1; frame <= ResampledPictures::kIdleFrames; ++frame) {
        EXPECT_NE(copies.find(used, 64).copy, nullptr);
        copies.endFrame();
    }
    EXPECT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies.bytes(), 64u);
}

}  // namespace
