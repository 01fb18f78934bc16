// Localized label text that follows the language.
#include "ui/SetLanguageText.h"

#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "ui/LanguageManager.h"
#include "ui/PersianShaper.h"

SetLanguageText::SetLanguageText(const SetLanguageText& other)
    : eng::Cloneable<SetLanguageText>(other),
      textType(other.textType),
      setTextAutomaticlly(other.setTextAutomaticlly),
      sizeScale(other.sizeScale) {}

void SetLanguageText::start() {
    plainText = node().getComponent<eng::Label>();
    manager_ = &LanguageManager::Get();
    listener_ = manager_->onLanguageChange.add([this] { UpdateText(); });
    UpdateText();
}

void SetLanguageText::onEnable() {
    // Before start the label is not known yet; start writes the text then.
    if (plainText != nullptr && manager_ != nullptr)
        UpdateText();
}

void SetLanguageText::onDestroy() {
    // The manager may have gone first (at shutdown); then there is nothing to leave.
    if (manager_ != nullptr && LanguageManager::instance == manager_)
        manager_->onLanguageChange.remove(listener_);
    manager_ = nullptr;
}

void SetLanguageText::UpdateText() {
    if (plainText == nullptr)
        return;
    const LanguageManager& languages = LanguageManager::Get();
    try {
        const LanguageText& entry = languages.GetLanguageText(textType);
        if (setTextAutomaticlly) {
            plainText->text = languages.GetLanguageTextText(textType);
            plainText->wrapFromRightEnd = PersianShaper::ReadsRightToLeft(entry.text);
        }
        plainText->font = entry.font;
        plainText->fontSize = static_cast<float>(entry.fontSize) * sizeScale;
    } catch (const std::out_of_range& e) {
        // A fault of the text tables, which their test guards; the label keeps what it shows.
        eng::Log::error("label \"", node().name(), "\": ", e.what());
    }
}
