#pragma once

// Closes the chat's tab bar: slides the buttons of the "TabComponent" out, removes that
// component from the application's root entity and deletes the "TabContainer" with its buttons.
// Without a "TabContainer" under the root nothing changes.
void CloseTabContainer();
