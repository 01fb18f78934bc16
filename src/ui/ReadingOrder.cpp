// A row laid out in reading order.
#include "ui/ReadingOrder.h"

#include "platform/scene/Node.h"
#include "ui/LanguageManager.h"

// Stores each child's x before this component moves it, then places the row from those stored
// values now and at every language change, so repeated switches do not add up: 40 becomes -40 for
// Persian and 40 again afterwards.
void ReadingOrder::start() {
    for (size_t i = 0; i < node().childCount(); ++i) {
        leftToRightX_.push_back(node().child(i).localPosition().x);
    }
    languageListener_ = LanguageManager::Get().onLanguageChange.add([this] { Apply(); });
    Apply();
}

void ReadingOrder::onDestroy() {
    if (languageListener_ != 0 && LanguageManager::instance != nullptr) {
        LanguageManager::instance->onLanguageChange.remove(languageListener_);
    }
}

void ReadingOrder::Apply() {
    const float side = LanguageManager::Get().GetCurrentLanguage() == Languages::Persian ? -1.0f : 1.0f;
    // Both bounds matter: children added after start have no stored x and stay put.
    for (size_t i = 0; i < leftToRightX_.size() && i < node().childCount(); ++i) {
        eng::Node& child = node().child(i);
        eng::Vec3 p = child.localPosition();
        p.x = side * leftToRightX_[i];
        child.setLocalPosition(p);
    }
}
