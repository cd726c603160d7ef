#pragma once

namespace keyloom
{
/** A fault a simulated unit shows in firmware-upgrade mode, for tests. */
struct UpgradeFault
{
    /** The packet whose handling goes wrong. */
    enum class Step
    {
        connect,
        erase,
        block,
        reset
    };

    enum class Kind
    {
        silence, // the unit does its work but does not answer
        errorReply, // the unit does nothing and answers with velocity 0x7F
        delayedReply, // the unit does its work but answers only after delayMs
        errorBeforeReply, // the unit does its work and answers twice: with an error, then as usual
        portsVanish // the unit's ports disappear instead
    };

    Step step;
    Kind kind;

    /** Step::block only: the block's index from 0. */
    int block = 0;

    /** Kind::delayedReply only. */
    int delayMs = 0;

    /** Shown only the first time its packet comes, so that a second try goes through. */
    bool once = false;
};
} // namespace keyloom
