// A text input's localized hint.
#include "ui/SetPlaceholderText.h"

#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "platform/ui/TextInput.h"
#include "ui/LanguageManager.h"

void SetPlaceholderText::start() {
    manager_ = &LanguageManager::Get();
    listener_ = manager_->onLanguageChange.add([this] { UpdateText(); });
    UpdateText();
}

void SetPlaceholderText::onDestroy() {
    // The manager may have gone first (at shutdown); then there is nothing to leave.
    if (manager_ != nullptr && LanguageManager::instance == manager_)
        manager_->onLanguageChange.remove(listener_);
    manager_ = nullptr;
}

void SetPlaceholderText::UpdateText() {
    auto* input = node().getComponent<eng::TextInput>();
    if (input == nullptr)
        return;
    try {
        input->setPlaceholder(LanguageManager::Get().GetLanguageTextText(textType));
    } catch (const std::out_of_range& e) {
        eng::Log::error("text input \"", node().name(), "\": ", e.what());
    }
}
