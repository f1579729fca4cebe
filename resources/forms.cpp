// The definitions of the saver window and the about dialog.
#include "resources/definitions.h"

namespace Resources {

using namespace Forms;

// Width and Height of 512 by 384 are the outer window with its border, since SizeIsClientArea is
// false. The handlers are named by string, and the form holds no images or memos.
const TFormDefinition MFormDefinition = {
    .ClassName = "TMForm",
    .Caption = "MForm",
    .Left = 349,  // not used: the form is centred on the desktop
    .Top = 178,
    .Width = 512,
    .Height = 384,
    .SizeIsClientArea = false,
    .Position = TPosition::poDesktopCenter,
    // The scene's window, in the screen's own pixels at any density.
    .Scaled = false,
    .BorderStyle = TBorderStyle::bsSizeable,
    .Color = clBlack,
    .Font = {"MS Sans Serif", -11},
    .Icon = kMainIcon,
    .Visible = true,
    .OnCreate = "FormCreate",
    .OnResize = "FormResize",
    .OnDestroy = "FormDestroy",
    .OnClick = "FormClick",
    .Images = {},
    .Memos = {},
};

namespace {

// The picture is neither stretched nor centred, so it shows at its own size from the top left
// corner. It spans x 4 to 260, leaving a 4-pixel gap before the memo at 264.
const TImageDefinition kConfigImages[] = {
    {.Name = "Image1", .Left = 4, .Top = 4, .Width = 256, .Height = 256, .Stretch = false, .Center = false,
     .Picture = kAboutPicture},
};

// At 264 plus 237 the memo ends at x 501, the form's full client width. The 32 about lines need
// more height than 257, hence the vertical scroll bar.
const TMemoDefinition kConfigMemos[] = {
    {.Name = "Memo1",
     .Left = 264,
     .Top = 4,
     .Width = 237,
     .Height = 257,
     .Font = {"Courier New", -11, TFontCharset::fcAnsi},
     .ReadOnly = true,
     .ScrollBars = TScrollStyle::ssVertical,
     .WordWrap = true,
     .TabOrder = 0,
     .Lines = AboutLines()},
};

}  // namespace

// With SizeIsClientArea true, 501 by 263 is the inner area the image and memo fill. poDesigned
// places the form at Left 228 and Top 292, and Scaled lets it follow the screen's density, unlike
// the saver window.
const TFormDefinition ConfigFrmDefinition = {
    .ClassName = "TConfigFrm",
    .Caption = "Drelm Screensaver About",
    .Left = 228,
    .Top = 292,
    .Width = 501,
    .Height = 263,
    .SizeIsClientArea = true,
    .Position = TPosition::poDesigned,
    .Scaled = true,
    .BorderStyle = TBorderStyle::bsDialog,
    .Color = clBtnFace,
    .Font = {"MS Sans Serif", -11},
    .Icon = kMainIcon,
    .Visible = true,
    .OnCreate = nullptr,
    .OnResize = nullptr,
    .OnDestroy = nullptr,
    .OnClick = nullptr,
    .Images = kConfigImages,
    .Memos = kConfigMemos,
};

}  // namespace Resources
