// The shared half of a form: the window is made on first asking for the
// handle, events are bound by name from the definition once the form is
// constructed (a derived form's handlers exist only then), and each runs
// under the application's Protect, so a handler's error is shown instead of
// ending the run.
#include "forms/forms.h"
#include "forms/platform.h"

namespace Forms {

TMemo::TMemo(TForm& parent, const TMemoDefinition& def) : TControl(parent, def.Name), Definition(def) {
  for (const char* line : def.Lines) Lines.emplace_back(line);
}

TForm::TForm(TObject* /*owner*/, const TFormDefinition& definition)
    : BorderStyle(definition.BorderStyle), definition_(definition), caption_(definition.Caption) {
  for (const TImageDefinition& image : definition.Images) controls_.push_back(std::make_unique<TImage>(*this, image));
  for (const TMemoDefinition& memo : definition.Memos) controls_.push_back(std::make_unique<TMemo>(*this, memo));
}

TForm::~TForm() {
  if (handle_) Platform::DestroyFormWindow(*this);
  handle_ = 0;
}

TWindow TForm::Handle() {
  if (!handle_) handle_ = Platform::CreateFormWindow(*this);
  return handle_;
}

void TForm::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  if (handle_) Platform::SetFormCaption(*this, caption_);
}

void TForm::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (visible || handle_) {
    Handle();
    Platform::ShowFormWindow(*this, visible);
  }
}

void TForm::Close() {
  if (Application->MainForm == this)
    Application->Terminate();
  else
    Hide();
}

int TForm::ClientWidth() {
  int w = 0, h = 0;
  Platform::GetClientSize(*this, w, h);
  return w;
}

int TForm::ClientHeight() {
  int w = 0, h = 0;
  Platform::GetClientSize(*this, w, h);
  return h;
}

void TForm::SetMaxClientSize(int width, int height) {
  if (handle_) Platform::SetMaxClientSize(*this, width, height);
}

TControl* TForm::FindComponent(std::string_view name) {
  for (auto& control : controls_)
    if (name == control->Name) return control.get();
  return nullptr;
}

void TForm::WindowResized() {
  if (OnResize) Application->Protect([&] { OnResize(this); });
}

void TForm::WindowClicked() {
  if (OnClick) Application->Protect([&] { OnClick(this); });
}

void TForm::WindowCloseRequested() { Close(); }

TNotifyEvent TForm::FindPublishedMethod(std::string_view) { return nullptr; }

void TForm::AfterConstruction() {
  auto bind = [&](TNotifyEvent& event, const char* name) {
    if (name) event = FindPublishedMethod(name);
  };
  bind(OnCreate, definition_.OnCreate);
  bind(OnResize, definition_.OnResize);
  bind(OnDestroy, definition_.OnDestroy);
  bind(OnClick, definition_.OnClick);
  if (OnCreate) Application->Protect([&] { OnCreate(this); });
  if (definition_.Visible) Show();
}

void TForm::BeforeDestruction() {
  if (handle_) Hide();
  if (OnDestroy) Application->Protect([&] { OnDestroy(this); });
}

}  // namespace Forms
