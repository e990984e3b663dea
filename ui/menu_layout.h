#pragma once
// Menus described by a layout file of the skin, so the skin decides their
// items and order. An item is known by its command name; its text is a text
// id. Sub-menus nest:
//
//   <Menu>
//     <MenuElement name="left_click" text="menu_left_click"/>
//     <Menu text="menu_left">
//       <MenuElement name="left_down" text="menu_left_down"/>
//     </Menu>
//     <Separator/>
//   </Menu>
#include <QString>
#include <memory>

class QMenu;

namespace r88::ui {

// Builds the menu of the layout file at `relativePath` inside the skin
// folder; each item's action has the item's command name as object name.
// nullptr (with `error`) when the file cannot be read or is not a menu
// layout.
std::unique_ptr<QMenu> LoadMenuLayout(const QString& relativePath, QString* error = nullptr);

}  // namespace r88::ui
