/*
 * Exercises the texture cache on real picture files: sizes read from headers, one texture per
 * path, placeholders for what can't be read, and what removal does to textures in use or not. The
 * cache and the file search paths are reached through shared instances, so a test that changes the
 * paths puts them back before it ends. Tests that count textures first run a frame, because the
 * pool's reference would otherwise make a new texture look used.
 */
#include "engine/nodes/TextureCache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/FileUtils.h"
#include "NodesFixture.h"

namespace {

using engine::Size;
using engine::TextureCache;

class TextureCacheTest : public kpxtest::NodesTest {};

TEST_F(TextureCacheTest, ReadsPictureSizesFromPngAndJpegHeaders) {
    TextureCache& cache = TextureCache::instance();
    EXPECT_EQ(cache.pictureSize("nodes/box_40x30.png"), Size(40, 30));
    EXPECT_EQ(cache.pictureSize("nodes/photo_90x50.jpg"), Size(90, 50));
    EXPECT_FALSE(cache.isMissing("nodes/photo_90x50.jpg"));
}

TEST_F(TextureCacheTest, KeepsOneTexturePerPicture) {
    TextureCache& cache = TextureCache::instance();
    engine::Texture2D* first = cache.addImage("nodes/box_40x30.png");
    EXPECT_EQ(cache.addImage("nodes/box_40x30.png"), first);
    EXPECT_EQ(first->getPath(), "nodes/box_40x30.png");
    EXPECT_FALSE(first->isCanvas());
}

// Where a picture was found is remembered, but only under the search paths it was found with.
TEST_F(TextureCacheTest, APictureIsLookedForAgainWhenTheSearchPathsChange) {
    namespace fs = std::filesystem;
    TextureCache& cache = TextureCache::instance();
    engine::FileUtils& files = engine::FileUtils::instance();
    const std::vector<std::string> resources = files.searchPaths();
    // This first lookup makes the cache remember where the picture was found; without it the later
    // change of paths would prove nothing.
    ASSERT_EQ(cache.pictureSize("nodes/box_40x30.png"), Size(40, 30));

    const fs::path other = fs::temp_directory_path() / ("kpx-textures-" + std::to_string(::getpid()));
    fs::create_directories(other / "nodes");
    // A 90x60 picture is stored under the name of the 40x30 one, so the size alone tells which of
    // the two files was read.
    fs::copy_file(fs::path(resources.front()) / "nodes/panel_90x60.png", other / "nodes/box_40x30.png",
                  fs::copy_options::overwrite_existing);
    files.setSearchPaths({other.string()});
    EXPECT_EQ(cache.pictureSize("nodes/box_40x30.png"), Size(90, 60));
    files.setSearchPaths(resources);
    // Going back to the first paths must give the first size again, not the one found in between.
    EXPECT_EQ(cache.pictureSize("nodes/box_40x30.png"), Size(40, 30));
    fs::remove_all(other);
}

// Only a picture's first bytes are read for its size, unless its size lies beyond them.
TEST_F(TextureCacheTest, AJpegWhoseFrameFollowsALongSegmentIsSizedFromTheWholeFile) {
    namespace fs = std::filesystem;
    engine::FileUtils& files = engine::FileUtils::instance();
    const std::vector<std::string> resources = files.searchPaths();
    // The process id in the name keeps test processes running at the same time out of each other's
    // directory.
    const fs::path other = fs::temp_directory_path() / ("kpx-long-jpeg-" + std::to_string(::getpid()));
    fs::create_directories(other);
    // The segment length 0x2710 is 10,000 and counts its own two bytes, which is why 9,998 bytes
    // of filling follow.
    std::string jpeg = "\xFF\xD8\xFF\xE1\x27\x10";  // start, then a 10,000-byte metadata segment
    jpeg.append(10000 - 2, '\0');
    // The explicit length of 10 is needed because the literal holds zero bytes that would
    // otherwise end it. In a JPEG frame header the height comes first: 0x0032 = 50, then the width
    // 0x005A = 90.
    jpeg += std::string("\xFF\xC0\x00\x11\x08\x00\x32\x00\x5A\x03", 10);  // 90 x 50
    // The frame header declares 0x11 = 17 bytes: 8 are written above after the marker, and these 9
    // describe its 3 components.
    jpeg.append(9, '\x01');
    jpeg += "\xFF\xD9";
    std::ofstream(other / "long.jpg", std::ios::binary) << jpeg;
    files.setSearchPaths({other.string()});
    EXPECT_EQ(TextureCache::instance().pictureSize("long.jpg"), Size(90, 50));
    EXPECT_FALSE(TextureCache::instance().isMissing("long.jpg"));
    files.setSearchPaths(resources);
    fs::remove_all(other);
}

TEST_F(TextureCacheTest, AMissingPictureIsAPlaceholderLoggedOnce) {
    engine::LogCapture capture;
    TextureCache& cache = TextureCache::instance();
    EXPECT_EQ(cache.pictureSize("nodes/never_drawn.png"), TextureCache::kPlaceholderSize);
    EXPECT_TRUE(cache.isMissing("nodes/never_drawn.png"));
    // A sprite asks for the same missing picture by another route, which must not log it a second
    // time.
    engine::Sprite::create("nodes/never_drawn.png");
    cache.removeAllTextures();  // forgotten and looked up again: still one line for the process
    EXPECT_TRUE(cache.isMissing("nodes/never_drawn.png"));
    EXPECT_EQ(capture.count("nodes/never_drawn.png"), 1);
    EXPECT_TRUE(capture.contains("missing picture"));
}

TEST_F(TextureCacheTest, AFileThatIsNotAPictureIsAPlaceholderLoggedOnce) {
    engine::LogCapture capture;
    TextureCache& cache = TextureCache::instance();
    EXPECT_EQ(cache.pictureSize("nodes/not_a_picture.png"), TextureCache::kPlaceholderSize);
    EXPECT_TRUE(cache.isMissing("nodes/not_a_picture.png"));
    EXPECT_EQ(capture.count("nodes/not_a_picture.png"), 1);
}

TEST_F(TextureCacheTest, RemovingUnusedTexturesKeepsThoseASpriteShows) {
    TextureCache& cache = TextureCache::instance();
    // Starts from an empty cache so that the count of 1 below can only come from this test.
    cache.removeAllTextures();
    // The RefPtr keeps the sprite, and through it the texture, past the frame below; the panel
    // picture has no such holder and is dropped.
    engine::RefPtr<engine::Sprite> sprite(engine::Sprite::create("nodes/box_40x30.png"));
    cache.addImage("nodes/panel_90x60.png");
    frames(1);  // the pool lets go of the new textures
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.textureCount(), 1u);
    EXPECT_EQ(cache.addImage("nodes/box_40x30.png"), sprite->getTexture());
}

// What the cache knows by name must never outlive the textures it lets go (ASan sees a stale one).
TEST_F(TextureCacheTest, APictureAskedForAgainAfterItsTextureWasLetGoGetsANewOne) {
    TextureCache& cache = TextureCache::instance();
    for (const bool all : {true, false}) {
        SCOPED_TRACE(all ? "removeAllTextures" : "removeUnusedTextures");
        cache.addImage("nodes/box_40x30.png");
        frames(1);  // only the cache holds it now
        all ? cache.removeAllTextures() : cache.removeUnusedTextures();
        EXPECT_EQ(cache.textureCount(), 0u);
        // Asking for the size is enough to bring a texture back into the cache, as the count of 1
        // on the next line shows.
        EXPECT_EQ(cache.pictureSize("nodes/box_40x30.png"), Size(40, 30));
        EXPECT_EQ(cache.textureCount(), 1u);
        // Empties the cache so that the second round also begins with a fresh texture.
        cache.removeAllTextures();
    }
}

TEST_F(TextureCacheTest, RemovingAllTexturesLeavesSpritesTheirPictures) {
    engine::RefPtr<engine::Sprite> sprite(engine::Sprite::create("nodes/box_40x30.png"));
    TextureCache::instance().removeAllTextures();
    // The frame drains the pool, so afterwards the sprite's own reference has to be what keeps the
    // texture.
    frames(1);
    EXPECT_EQ(sprite->getTexture()->getContentSize(), Size(40, 30));
}

}  // namespace
