// Parameterised cases that carry a `name` are called by it in gtest's output and in ctest's list.
#pragma once

#include <string>

struct CaseName {
    template <class ParamInfo>
    std::string operator()(const ParamInfo& test) const {
        return std::string(test.param.name);
    }
};
