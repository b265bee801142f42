/*
 * Plain lookups by model; for rmNone the limits are zeros and the bank letters empty, so BankCount
 * gives 0.
 */
#include "receivermodel.h"

ReceiverModel ModelFromName(std::string_view name)
{
    if (name == "ZELKAN")
        return rmZELKAN;
    if (name == "MORVID")
        return rmMORVID;
    return rmNone;
}

ModelLimits LimitsFor(ReceiverModel model)
{
    switch (model) {
    case rmZELKAN: return {0.1, 1950.0, 50, 999995};
    case rmMORVID: return {0.1, 1300.0, 5000, 100000};
    case rmNone: break;
    }
    return {};
}

std::string_view BankLetters(ReceiverModel model)
{
    switch (model) {
    case rmZELKAN: return "ABCDEFGHIJabcdefghij";
    case rmMORVID: return "0123456789";
    case rmNone: break;
    }
    return {};
}

int BankCount(ReceiverModel model)
{
    return int(BankLetters(model).size());
}

bool ModelHasMode(ReceiverModel model, int modeDigit)
{
    // Only the MORVID stops at 2. Every other value, rmNone included, accepts 0 to 5, so true does
    // not prove that a model is selected.
    return modeDigit >= 0 && modeDigit <= (model == rmMORVID ? 2 : 5);
}
