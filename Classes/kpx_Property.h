#pragma once
// Game properties: a member m_Name with a virtual getter and setter named after it, in the order
// the class declares them (so each class's virtual slot order follows its property list).
// The member starts value-initialised unless the class's constructor says otherwise.

#include <utility>

#define KPX_PROPERTY(Type, Name)                                  \
protected:                                                        \
    Type m_##Name{};                                              \
                                                                  \
public:                                                           \
    virtual Type get##Name() const { return m_##Name; }           \
    virtual void set##Name(Type value) { m_##Name = std::move(value); }

// A bool property whose instances holding true are counted class-wide, so that a frame can tell
// without a walk that no piece, tile or overlay at all has it (the count of a property with no
// such instance is 0). The flag leaves the count when its owner is destroyed.
template <class Tag>
class kpx_CountedFlag {
public:
    kpx_CountedFlag() = default;
    kpx_CountedFlag(const kpx_CountedFlag&) = delete;
    kpx_CountedFlag& operator=(const kpx_CountedFlag&) = delete;
    ~kpx_CountedFlag() { s_count -= static_cast<int>(m_on); }
    bool get() const { return m_on; }
    void set(bool on) {
        s_count += static_cast<int>(on) - static_cast<int>(m_on);
        m_on = on;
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
