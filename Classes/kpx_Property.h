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
