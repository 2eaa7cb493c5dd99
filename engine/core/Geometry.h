/*
 * Defines small value types for positions, sizes, rectangles, colours and 2D transforms, nearly
 * all of whose operations are constexpr. They own no resources and can be copied freely. Rect
 * builds on Vec2 and Size and derives its edges on demand, while AffineTransform maps points,
 * chains with after() and is undone with inverse().
 */
#pragma once
// Plain geometry and colour values. Points are in design units (720 x 1280 portrait), origin at the
// bottom left, y up; angles in degrees, clockwise positive (as rotation reads on screen).

#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    // Exact float comparison with no tolerance: two points reached by different arithmetic may
    // differ in the last bit and compare unequal.
    constexpr bool operator==(Vec2 o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(Vec2 o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};
using Point = Vec2;

struct Size {
    float width = 0;
    float height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(Size o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(Size o) const { return !(*this == o); }
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr float minX() const { return origin.x; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float midX() const { return origin.x + size.width / 2; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midY() const { return origin.y + size.height / 2; }
    // Edges included, as a touch on a button's border counts.
    constexpr bool containsPoint(Vec2 p) const {
        // A zero-sized rectangle contains just its origin. A negative width or height puts the
        // maximum below the minimum, so no point matches.
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // Tests for a gap on either axis and negates it. Shared edges count as an intersection: spans
    // 0 to 10 and 10 to 20 meet, because 10 < 10 is false.
    constexpr bool intersects(const Rect& o) const {
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    constexpr bool operator==(Color3B o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(Color3B o) const { return !(*this == o); }
};

struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;
    constexpr bool operator==(Color4B o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

namespace colors {
constexpr Color3B white{255, 255, 255};
constexpr Color3B black{0, 0, 0};
}  // namespace colors

// x' = a x + c y + tx, y' = b x + d y + ty
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // Empty braces keep the member defaults, which are the identity matrix with no translation.
    static constexpr AffineTransform identity() { return {}; }
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The transform that applies `first`, then this one.
    constexpr AffineTransform after(const AffineTransform& first) const {
        // Order matters. Moving by 10 in x and then scaling by 2 gives tx = 2 * 10 = 20, so x = 1
        // becomes 22, the same as (1 + 10) * 2.
        return {a * first.a + c * first.b,        b * first.a + d * first.b,
                a * first.c + c * first.d,        b * first.c + d * first.d,
                a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
    }
    AffineTransform inverse() const {
        float det = a * d - b * c;
        // A transform that flattens the plane, such as a scale of 0 on one axis, has no inverse.
        // Identity avoids the division by zero, but a caller cannot tell it from a real result.
        if (det == 0) return identity();
        float inv = 1.0f / det;
        // The translation must be undone in the inverted axes. For a scale of 2 with tx = 10, det
        // is 4, the new scale 0.5 and the new tx (0 - 2 * 10) / 4 = -5, so 22 maps back to 6.
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
};

}  // namespace engine
