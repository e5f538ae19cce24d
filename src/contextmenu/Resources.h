// Resource numbers, for the resource compiler and the code alike.
#pragma once

#define IDI_MENU_REMOVE 108
#define IDI_MENU_DESTROY 109
#define IDI_MENU_WEXO 110
#define IDR_TRANSLATIONS 111
