#include "game/world/ElementEngine.h"

#include "pzui/CheckBox.h"
#include "pzui/Manager.h"
#include "pzui/Window.h"

ElementEngine::ElementEngine(GameWindow* owner) : m_owner(owner)
{
}

ElementEngine::~ElementEngine() = default;

bool ElementEngine::isEditorActive()
{
    if (!Manager::hasInstance())
        return false;
    const PZUI::Window* editor = Manager::getInstance()->findWindow("leveleditor");
    if (!editor)
        return false;
    for (const PZUI::Window* child : editor->getChildren()) {
        if (const auto* checkBox = dynamic_cast<const PZUI::CheckBox*>(child))
            return checkBox->isToggled();
    }
    return false;
}
