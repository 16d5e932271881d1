/*
 * Makes the chat screens known to the component registry and the UI manager, and gives two other
 * panels a way to open the toast. RegisterChatPanels is the wider entry: it runs RegisterChatTypes
 * first, then registers the panels and fills the hooks.
 */
#include "screens/ChatTypes.h"

#include "core/UIConst.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/SettlementPanel.h"
#include "screens/ChatNotificationPanel.h"
#include "screens/ChatNotificationPanelCtrl.h"
#include "screens/ChatPanel.h"
#include "screens/ChatRoomContentScroll.h"
#include "screens/ChatRoomItem.h"
#include "screens/ChatRoomPanel.h"
#include "screens/ChatRoomPanelCtrl.h"
#include "screens/ChatRoomQuestionItem.h"
#include "screens/ChatSingerItem.h"
#include "screens/UIMainPanel.h"
#include "ui/UIManager.h"

namespace dravo {

namespace {

// Looks the manager up at each call, so the hooks can be set before a UIManager exists; a call
// without one does nothing.
void OpenToast() {
    if (UIManager* mgr = UIManager::Instance()) mgr->OpenPanel<ChatNotificationPanel>();
}

}  // namespace

// Kept apart from the panels so that the component types can be registered on their own;
// RegisterOnce allows for RegisterChatPanels asking again.
void RegisterChatTypes() {
    engine::ComponentRegistry::RegisterOnce<ChatPanel>("ChatPanel");
    engine::ComponentRegistry::RegisterOnce<ChatSingerItem>("ChatSingerItem");
    engine::ComponentRegistry::RegisterOnce<ChatNotificationPanelCtrl>("ChatNotificationPanelCtrl");
    engine::ComponentRegistry::RegisterOnce<ChatRoomPanelCtrl>("ChatRoomPanelCtrl");
    engine::ComponentRegistry::RegisterOnce<ChatRoomQuestionItem>("ChatRoomQuestionItem");
    engine::ComponentRegistry::RegisterOnce<ChatRoomContentScroll>("ChatRoomContentScroll");
    engine::ComponentRegistry::RegisterOnce<ChatRoomItem>("ChatRoomItem");
    engine::ComponentRegistry::RegisterOnce<ChatRoomSingerItem>("ChatRoomSingerItem");
}

void RegisterChatPanels() {
    // The chat page is made into the main panel's slot when the main panel wakes.
    RegisterChatTypes();
    UIManager::RegisterPanel<ChatRoomPanel>(UIConst::ChatRoomPanel);
    UIManager::RegisterPanel<ChatNotificationPanel>(UIConst::ChatNotificationPanel);
    // The main panel's hook is an engine::Action, which wraps the function; the settlement's takes
    // its address directly.
    UIMainPanel::OpenChatNotificationPanel = engine::Action<>::FromFunction(&OpenToast);
    SettlementPanel::OpenChatNotificationPanel = &OpenToast;
}

}  // namespace dravo
