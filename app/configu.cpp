// The about dialog's only code: its controls are looked up by the names its
// definition gives them, so the definition stays the one place that lays the
// dialog out.
#include "app/configu.h"

#include "resources/definitions.h"

namespace Configu {

TConfigFrm* ConfigFrm = nullptr;

TConfigFrm::TConfigFrm(Forms::TObject* owner)
    : TForm(owner, Resources::ConfigFrmDefinition),
      Image1(static_cast<Forms::TImage*>(FindComponent("Image1"))),
      Memo1(static_cast<Forms::TMemo*>(FindComponent("Memo1"))) {}

}  // namespace Configu
