// A stand-in for the framework's message box: records the texts it was asked
// to show.
#pragma once
#include <string>
#include <vector>

namespace DialogsStub {

std::vector<std::string>& Shown();

}  // namespace DialogsStub
