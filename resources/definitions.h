// The form definitions and texts of the program, as data.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "forms/form_definition.h"

namespace Resources {

extern const Forms::TFormDefinition MFormDefinition;
extern const Forms::TFormDefinition ConfigFrmDefinition;

extern const char* const kAuthorName;
extern const char* const kAuthorEmail;

// The application's title, which captions its message boxes: one for the
// saver, one for the about dialog and the demo.
extern const char* const kSaverTitle;
extern const char* const kTitle;
// The demo window's caption once the rate is measured: the rate rounded to
// the nearest whole number, halves to even.
std::string DemoCaption(float fps);

// The 32 lines of the about dialog's text.
std::span<const char* const> AboutLines();
// The ten lines of the demo's information box.
const std::vector<std::string>& InfoLines();

// Resource names.
constexpr const char* kMainIcon = "MAINICON";
constexpr const char* kAboutPicture = "ABOUTBMP";

}  // namespace Resources
