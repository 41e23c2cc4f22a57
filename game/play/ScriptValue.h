#pragma once

#include <cstdint>
#include <string>

// One value that scripts keep as a variable or pass in a message. Only the field that the type
// names carries meaning.
struct ScriptValue {
    static constexpr int32_t kString = 0;
    static constexpr int32_t kNumber = 1;
    static constexpr int32_t kBoolean = 2;

    static ScriptValue ofString(const std::string& text)
    {
        ScriptValue value;
        value.type = kString;
        value.text = text;
        return value;
    }
    static ScriptValue ofNumber(double number)
    {
        ScriptValue value;
        value.type = kNumber;
        value.number = number;
        return value;
    }
    static ScriptValue ofBoolean(bool flag)
    {
        ScriptValue value;
        value.type = kBoolean;
        value.flag = flag;
        return value;
    }

    int32_t type = kNumber;
    std::string text;
    double number = 0.0;
    bool flag = false;
};
