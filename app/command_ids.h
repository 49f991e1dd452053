#pragma once
// Command and string ids of the main window. The numbers are the console's own (menus, the
// string table's prompts and tool tips); keep them as they are.

enum CommandId : int {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_CHECK_CONFIGURATION = 32790,
    ID_FILE_COMPARE_WITH = 32791,
    ID_FILE_HISTORY = 32792,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,
    ID_EDIT_FIND = 57636,
    ID_EDIT_FIND_NEXT = 57640,
    ID_EDIT_FIND_PREVIOUS = 32780,
    ID_APP_EXIT = 57665,
    ID_EDIT_ADD_FROM_FOLDER = 32800,
    ID_EDIT_COPY = 57634,
    ID_EDIT_ADD_APPLICATION = 32810,
    ID_EDIT_EDIT_APPLICATION = 32811,
    ID_EDIT_DELETE_APPLICATION = 32812,
    ID_EDIT_COPY_NAME = 32813,
    ID_EDIT_COPY_COMMAND_LINES = 32814,
    ID_VIEW_COPY_FINGERPRINT = 32815,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
    ID_HELP_ONLINE = 32773,
    ID_APP_ABOUT = 57664,
};

// wxWidgets accepts menu and window ids only below 0x7FFF, and most of the console's command
// numbers are above. Each command is known to the toolkit by its number less a fixed shift,
// which keeps the ids distinct and out of wxWidgets' own range (wxID_LOWEST..wxID_HIGHEST).
constexpr int kWxIdShift = 30000;
constexpr int WxId(CommandId command) { return command - kWxIdShift; }
constexpr CommandId CommandOf(int wxId) { return static_cast<CommandId>(wxId + kWxIdShift); }

// String-table ids that are not commands.
constexpr unsigned IDR_MAINFRAME = 128;             // the window caption
constexpr unsigned IDS_READY = 57345;               // the idle status-bar text
constexpr unsigned IDS_CONFIGURATION_FILE = 57638;  // the pane's title before the key status
