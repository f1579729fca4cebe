// The about dialog: a picture of the running effect and a read-only text.
// Everything about it is in its definition.
#pragma once
#include "forms/forms.h"

namespace Configu {

class TConfigFrm : public Forms::TForm {
 public:
  explicit TConfigFrm(Forms::TObject* owner);
  Forms::TImage* Image1;
  Forms::TMemo* Memo1;
};

extern TConfigFrm* ConfigFrm;

}  // namespace Configu
