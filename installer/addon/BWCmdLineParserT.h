/*
 * Parses a command line against a set of declared options and positional arguments. Parse walks
 * the texts once from left to right: each is either looked up as an option or given to the next
 * free positional argument, and the matching object passes the value to its handler and is then
 * marked present. Required entries are checked only after the walk, so an earlier problem is
 * reported first. The first error ends the parse. Arguments and options must be added, and the
 * setters called, before Parse.
 */
#pragma once

#include "BWCmdLineArgHandler.h"
#include "installer/support/BWFormat.h"
#include "installer/support/BWStatus.h"
#include "installer/support/BWUtfConversion.h"
#include "installer/support/BWWideString.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace brenwick
{

// Sorts program arguments into options (-x, --name), positional arguments and further
// arguments, hands each value to its handler and reports every problem as one line through the
// output function. Built for one parse; the caller's variables keep what was stored, also after
// a failure part-way.
template <typename CharT>
class BWCmdLineParserT
{
    // The value handlers and the output function take std::string, so another character type would
    // not fit them.
    static_assert(std::is_same<CharT, char>::value, "the parser works on UTF-8 texts");

public:
    using String = std::basic_string<CharT>;
    using Output = std::function<void(const std::string&)>;

    // The parser sees every argument and option through this interface. The defaults describe an
    // entry without names or a value of its own; only Option overrides them.
    class ArgBase
    {
    public:
        explicit ArgBase(bool required, bool* presentFlag = nullptr)
            : required_(required), presentFlag_(presentFlag) {}
        // The parser deletes the objects through unique_ptr<ArgBase>, so the destructor must be
        // virtual.
        virtual ~ArgBase() = default;
        virtual bool TakesValue() const { return false; }
        virtual String ShortName() const { return {}; }
        virtual String LongName() const { return {}; }
        virtual BWSTATUS HandleValue(const String& value) = 0;

        bool IsRequired() const { return required_; }
        bool IsPresent() const { return present_; }
        // The caller's flag is only ever set to true, so the caller must initialise it to false to
        // be able to tell that an entry was absent.
        void MarkPresent()
        {
            present_ = true;
            if (presentFlag_ != nullptr)
                *presentFlag_ = true;
        }

    private:
        bool required_;
        bool present_ = false;
        bool* presentFlag_;
    };

    // Connects an entry to a caller's variable. The type of Target selects the ProcessValue
    // overload; another Handler must offer a static ProcessValue that takes the target and the
    // text and returns a BWSTATUS.
    template <typename Target, typename Handler = BWCmdLineArgHandler>
    class ArgT : public ArgBase
    {
    public:
        ArgT(Target& target, bool required, bool* presentFlag = nullptr)
            : ArgBase(required, presentFlag), target_(&target) {}
        BWSTATUS HandleValue(const String& value) override { return Handler::ProcessValue(*target_, value); }

    private:
        // Not owned: the variable must outlive the parse.
        Target* target_;
    };

    // A positional argument: takes exactly one text, in declaration order.
    template <typename Target, typename Handler = BWCmdLineArgHandler>
    class Argument : public ArgT<Target, Handler>
    {
    public:
        using ArgT<Target, Handler>::ArgT;
    };

    // An option named -<shortName> and/or --<longName>; with takesValue it consumes the next text.
    template <typename Target, typename Handler = BWCmdLineArgHandler>
    class Option : public ArgT<Target, Handler>
    {
    public:
        // Names are given without dashes, because FindOption compares them with the text after the
        // dashes. An empty name never matches, so an option can have just one of the two.
        Option(String shortName, String longName, bool takesValue, Target& target, bool required,
               bool* presentFlag = nullptr)
            : ArgT<Target, Handler>(target, required, presentFlag),
              shortName_(std::move(shortName)),
              longName_(std::move(longName)),
              takesValue_(takesValue) {}
        bool TakesValue() const override { return takesValue_; }
        String ShortName() const override { return shortName_; }
        String LongName() const override { return longName_; }

    private:
        String shortName_;
        String longName_;
        bool takesValue_;
    };

    void AddArgument(std::unique_ptr<ArgBase> argument) { positional_.push_back(std::move(argument)); }
    void AddOption(std::unique_ptr<ArgBase> option) { options_.push_back(std::move(option)); }
    // Both lists stay the caller's property and are appended to, not cleared. If both are set,
    // each further argument goes into both.
    void SetFurtherArguments(std::vector<String>* list) { narrowFurther_ = list; }
    void SetWideFurtherArguments(std::vector<BWWString>* list) { wideFurther_ = list; }
    void SetProgramName(String name) { programName_ = std::move(name); }
    void SetIgnoreUnknownOptions(bool ignore) { ignoreUnknownOptions_ = ignore; }
    void SetIgnoreUnexpectedArguments(bool ignore) { ignoreUnexpectedArguments_ = ignore; }
    void SetOutput(Output output) { output_ = std::move(output); }

    // UTF-16 texts: converted to UTF-8 first. A text that is not well-formed UTF-16 (an unpaired
    // surrogate) is reported as an invalid argument and fails the parse.
    BWSTATUS Parse(const std::vector<BWWString>& args)
    {
        // Everything is converted before the first value is handled, so a malformed text at the
        // end still leaves the caller's variables untouched.
        std::vector<String> utf8(args.size());
        for (std::size_t i = 0; i < args.size(); ++i)
        {
            if (const BWSTATUS status = BWUtf16ToUtf8(args[i], utf8[i]); status != BWSTATUS_SUCCESS)
            {
                Report("Invalid argument {}.\n", std::string("(not well-formed UTF-16)"));
                return status;
            }
        }
        return Parse(utf8);
    }

    // The first text is the program's own name or path; the arguments follow.
    BWSTATUS Parse(const std::vector<String>& args)
    {
        // A name given through SetProgramName takes precedence over the first text.
        if (!args.empty() && programName_.empty())
            programName_ = args.front();
        // Index 0 is the program itself. An empty list skips the loop, but the checks for required
        // entries still run.
        for (std::size_t i = 1; i < args.size(); ++i)
        {
            const String& text = args[i];
            if (!IsOptionText(text))
            {
                if (const BWSTATUS status = TakePositional(text); status != BWSTATUS_SUCCESS)
                    return status;
                continue;
            }
            ArgBase* option = FindOption(text);
            if (option == nullptr)
            {
                if (!ignoreUnknownOptions_)
                {
                    Report("Unknown option {}.\n", text);
                    return BWSTATUS_UNKNOWN_OPTION;
                }
                // Only this one text is skipped. The text after it is classified on its own, so in
                // "-x 5" with -x unknown, "5" is treated as a positional argument.
                Report("Ignoring unknown option {}.\n", text);
                continue;
            }
            if (option->TakesValue())
            {
                if (i + 1 == args.size())
                {
                    Report("Missing value for option {}.\n", text);
                    return BWSTATUS_MISSING_VALUE;
                }
                // The next text is taken as it stands, even if it looks like an option: "--out -v"
                // stores "-v" and does not set the flag -v. The increment keeps the loop from
                // visiting it again.
                const String& value = args[++i];
                if (const BWSTATUS status = option->HandleValue(value); status != BWSTATUS_SUCCESS)
                {
                    Report("Invalid value {} for option {}.\n", value, text);
                    return status;
                }
            }
            else
            {
                option->HandleValue(String());
            }
            // Reached only after the value was accepted. A repeated option is handled again, so
            // with the default handler the last value wins.
            option->MarkPresent();
        }
        for (const auto& argument : positional_)
        {
            if (argument->IsRequired() && !argument->IsPresent())
            {
                Report("Missing argument.\n");
                return BWSTATUS_MISSING_ARGUMENT;
            }
        }
        for (const auto& option : options_)
        {
            if (option->IsRequired() && !option->IsPresent())
            {
                Report("Missing required option {} ({}).\n", option->ShortName(), option->LongName());
                return BWSTATUS_MISSING_OPTION;
            }
        }
        return BWSTATUS_SUCCESS;
    }

private:
    static bool IsAsciiLetter(CharT c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

    // "-" followed by a letter, or "--" followed by a letter; "-", "--" and "-5" are positional.
    static bool IsOptionText(const String& text)
    {
        // The size test comes first so that reading the second character is valid for an empty
        // text or a single "-".
        if (text.size() < 2 || text[0] != '-')
            return false;
        if (IsAsciiLetter(text[1]))
            return true;
        return text[1] == '-' && text.size() > 2 && IsAsciiLetter(text[2]);
    }

    // The whole rest of the text must equal a name: "-ab" looks for the short name "ab", not for
    // two flags, and "--out=x" looks for "out=x". If two options share a name, the one added first
    // wins. The pointer returned still belongs to options_.
    ArgBase* FindOption(const String& text) const
    {
        for (const auto& option : options_)
        {
            if (text.size() > 2 && text.compare(0, 2, "--") == 0)
            {
                const String longName = option->LongName();
                if (!longName.empty() && text.compare(2, String::npos, longName) == 0)
                    return option.get();
            }
            // With "--out" this compares "-out", so a long spelling does not match the short name
            // "out", whereas "-out" does.
            const String shortName = option->ShortName();
            if (!shortName.empty() && text.compare(1, String::npos, shortName) == 0)
                return option.get();
        }
        return nullptr;
    }

    BWSTATUS TakePositional(const String& text)
    {
        // The first entry not yet present takes the text, whether it is required or not, so an
        // optional argument declared before a required one is filled first.
        for (const auto& argument : positional_)
        {
            if (argument->IsPresent())
                continue;
            if (const BWSTATUS status = argument->HandleValue(text); status != BWSTATUS_SUCCESS)
            {
                Report("Invalid argument {}.\n", text);
                return status;
            }
            argument->MarkPresent();
            return BWSTATUS_SUCCESS;
        }
        if (narrowFurther_ == nullptr && wideFurther_ == nullptr)
        {
            // Dropped without a message, unlike an ignored unknown option, which is still
            // reported.
            if (ignoreUnexpectedArguments_)
                return BWSTATUS_SUCCESS;
            Report("Unexpected argument {}.\n", text);
            return BWSTATUS_PARAMETER_REJECTED;
        }
        if (narrowFurther_ != nullptr)
            narrowFurther_->push_back(text);
        if (wideFurther_ != nullptr)
        {
            BWWString wide;
            if (const BWSTATUS status = BWUtf8ToUtf16(text, wide); status != BWSTATUS_SUCCESS)
            {
                Report("Invalid argument {}.\n", text);
                return status;
            }
            wideFurther_->push_back(std::move(wide));
        }
        return BWSTATUS_SUCCESS;
    }

    // Without an output function problems show only in the returned status. Otherwise the program
    // name goes in front, as in "setup: Unknown option -x."
    template <typename... Args>
    void Report(const char* pattern, const Args&... args) const
    {
        if (!output_)
            return;
        const std::string message = BWFormat(pattern, args...);
        output_(programName_.empty() ? message : programName_ + ": " + message);
    }

    std::vector<std::unique_ptr<ArgBase>> positional_;
    std::vector<std::unique_ptr<ArgBase>> options_;
    std::vector<String>* narrowFurther_ = nullptr;
    std::vector<BWWString>* wideFurther_ = nullptr;
    String programName_;
    bool ignoreUnknownOptions_ = false;
    bool ignoreUnexpectedArguments_ = false;
    Output output_;
};

} // namespace brenwick
