#pragma once
// JSON the r88ctl tests write as profile sections and read back from the
// tool's output.
#include <gtest/gtest.h>
#include <json/json.h>

#include <sstream>
#include <string>

namespace r88::test {

// A "LightInfo" object with these values.
inline Json::Value LightInfo(int effect, int light, int speed, int fx, int multi, int r, int g, int b) {
    Json::Value v;
    v["SelectItem"] = effect;
    v["Light"] = light;
    v["Speed"] = speed;
    v["Fx"] = fx;
    v["MultiColor"] = multi;
    v["Red"] = r;
    v["Green"] = g;
    v["Blue"] = b;
    return v;
}

// The tool's output as JSON; a failure when it is none.
inline Json::Value ParseJson(const std::string& text) {
    Json::Value value;
    std::istringstream in(text);
    Json::CharReaderBuilder builder;
    std::string errors;
    EXPECT_TRUE(Json::parseFromStream(builder, in, &value, &errors)) << text;
    return value;
}

}  // namespace r88::test
