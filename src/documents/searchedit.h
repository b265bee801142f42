// Add (24327) and Modify (601, 24328) of a search view, around the bank dialog. Unlike
// the memory view they work on the focus line whatever else is selected.
#pragma once

#include "linestore.h"
#include "searchbank.h"
#include "viewstate.h"

#include <optional>
#include <string>

class Receiver;

struct BankEdit {
    SearchBankInfo record;
    std::string caption;  // "Add Bank: A", "Modify Bank: A"
};

// nullopt while LinkBusy is set or without a focus line.
std::optional<BankEdit> PrepareSearchAdd(const LineStore &lines, const Receiver &rx);
std::optional<BankEdit> PrepareSearchModify(const LineStore &lines, const Receiver &rx);

// After OK: a new line at the focus position (the lines below move down), or the
// focus line replaced; the line selected, the view modified.
void FinishSearchAdd(LineStore &lines, ViewState &state, const SearchBankInfo &record, const LineFormat &format);
void FinishSearchModify(LineStore &lines, ViewState &state, const SearchBankInfo &record, const LineFormat &format);
