#pragma once
// Game properties: a member m_Name with a virtual getter and setter named after it, in the order
// the class declares them (so each class's virtual slot order follows its property list).
// The member starts value-initialised unless the class's constructor says otherwise.

#include <cstdint>
#include <utility>

// Counts the changes to what the board's per-frame logic reads of its pieces, tiles and overlays:
// the matrices (kpx_Atlas), the counted flags and the stamped properties below. Two equal reads
// mean that none of it changed in between, so a frame may keep an answer worked out at the first
// (a scan that found no line, a removal walk that started nothing). It never goes back or wraps.
class kpx_StateStamp {
public:
    static uint64_t now() { return s_stamp; }
    static void bump() { ++s_stamp; }

private:
    static inline uint64_t s_stamp = 1;  // 0: "never", for a cache that holds no answer yet
};

// With verifying on (tests), a step skipped on an unchanged stamp is also run read-only: counts
// of such checks and of those that came out differently from the answer kept.
struct kpx_SkipCheck {
    int verified = 0;
    int mismatches = 0;
    void count(bool mismatch) {
        ++verified;
        mismatches += static_cast<int>(mismatch);
    }
};

// A property whose changes bump the state stamp.
#define KPX_STAMPED_PROPERTY(Type, Name)                          \
protected:                                                        \
    Type m_##Name{};                                              \
                                                                  \
public:                                                           \
    virtual Type get##Name() const { return m_##Name; }           \
    virtual void set##Name(Type value) {                          \
        if (m_##Name == value) return;                            \
        m_##Name = std::move(value);                              \
        kpx_StateStamp::bump();                                   \
    }

#define KPX_PROPERTY(Type, Name)                                  \
protected:                                                        \
    Type m_##Name{};                                              \
                                                                  \
public:                                                           \
    virtual Type get##Name() const { return m_##Name; }           \
    virtual void set##Name(Type value) { m_##Name = std::move(value); }

// A bool property whose instances holding true are counted class-wide, so that a frame can tell
// without a walk that no piece, tile or overlay at all has it (the count of a property with no
// such instance is 0). The flag leaves the count when its owner is destroyed. A change bumps the
// state stamp.
template <class Tag>
class kpx_CountedFlag {
public:
    kpx_CountedFlag() = default;
    kpx_CountedFlag(const kpx_CountedFlag&) = delete;
    kpx_CountedFlag& operator=(const kpx_CountedFlag&) = delete;
    ~kpx_CountedFlag() { set(false); }
    bool get() const { return m_on; }
    void set(bool on) {
        if (on == m_on) return;
        s_count += on ? 1 : -1;
        m_on = on;
        kpx_StateStamp::bump();
    }
    static int count() { return s_count; }

private:
    bool m_on = false;
    static inline int s_count = 0;
};

#define KPX_COUNTED_PROPERTY(Name)                                          \
protected:                                                                  \
    struct Name##Tag {};                                                    \
    kpx_CountedFlag<Name##Tag> m_##Name;                                    \
                                                                            \
public:                                                                     \
    virtual bool get##Name() const { return m_##Name.get(); }               \
    virtual void set##Name(bool value) { m_##Name.set(value); }             \
    static int countOf##Name() { return kpx_CountedFlag<Name##Tag>::count(); }
