#include "receivermodel.h"

#include "receiverprofile.h"

ReceiverModel ModelFromName(std::string_view name)
{
    for (const ReceiverProfile &profile : AllProfiles())
        if (name == profile.name)
            return profile.model;
    return rmNone;
}

ModelLimits LimitsFor(ReceiverModel model)
{
    const ReceiverProfile *profile = FindProfile(model);
    return profile ? profile->limits : ModelLimits{};
}

std::string_view BankLetters(ReceiverModel model)
{
    const ReceiverProfile *profile = FindProfile(model);
    return profile ? profile->bankLetters : std::string_view();
}

int BankCount(ReceiverModel model)
{
    return int(BankLetters(model).size());
}

bool ModelHasMode(ReceiverModel model, int modeDigit)
{
    // A model name that is neither receiver is offered every mode.
    return ProfileOrDefault(model).hasMode(modeDigit);
}
