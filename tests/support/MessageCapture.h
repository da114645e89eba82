#pragma once
// Catches the messages the program shows, for tests: each is recorded and answered with
// `Answer` instead of opening a dialog.
#include "messages/HelpMessage.h"

#include <vector>

class TMessageCapture : public THelpMessageSink
{
public:
    TMessageCapture() { Previous = SetHelpMessageSink(this); }
    ~TMessageCapture() override { SetHelpMessageSink(Previous); }
    int Show(const THelpMessage &m) override
    {
        Shown.push_back(m);
        return Answer;
    }
    std::vector<THelpMessage> Shown;
    int Answer = mrOk;

private:
    THelpMessageSink *Previous = nullptr;
};
