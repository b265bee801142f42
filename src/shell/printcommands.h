// Print (24337) and Print Setup (24338) of the active document window. They sit in the
// document manager's table: both need a document window, and it knows the active one.
#pragma once

class AppPrinter;
class CommandTable;
class DocumentManager;
class QWidget;

// `owner`: the window the print dialogs belong to (the MDI client).
void AddPrintCommands(CommandTable &table, DocumentManager &docs, AppPrinter &printer, QWidget *owner);
