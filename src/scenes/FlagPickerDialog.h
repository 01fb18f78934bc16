// The flag picker dialog (DialogTypes::ChangeFlag): its template, its cell template and its record; the
// picker's rules live in FlagLoader.
#pragma once

#include <memory>

#include "platform/scene/Component.h"

class DialogManager;
namespace eng {
class Node;
}

class FlagPickerDialog : public eng::Component {
public:
    // Adds the record to `manager`; the templates are kept by a component on `owner`.
    static FlagPickerDialog& Build(eng::Node& owner, DialogManager& manager);

private:
    std::unique_ptr<eng::Node> dialog_, cell_;
};
