#pragma once

// The blood drawn around a creature's mouth after a meal. So far it holds no blood.
class BloodyMouth {
public:
    BloodyMouth() = default;
    BloodyMouth(const BloodyMouth&) = default;
    BloodyMouth& operator=(const BloodyMouth&) = default;
    virtual ~BloodyMouth() = default;
};
