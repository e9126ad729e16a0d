/*
 * Answers notApplicable for each installer and looks at no argument.
 */
#include "InstallerSignature.h"

InstallerSignature::Outcome InstallerSignature::check (void*, const juce::File&, const juce::String&)
{
    return Outcome::notApplicable;
}
