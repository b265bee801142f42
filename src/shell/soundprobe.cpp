/*
 * Decides whether recording is offered: a clear setting wins, otherwise the probe runs. The probe
 * asks each ALSA card for a capture device and tries to open "default" only when no card has one,
 * which still finds a device that belongs to no card.
 */
#include "soundprobe.h"

#include <alsa/asoundlib.h>

#include <string>

namespace {

bool CaptureOpens(const char *name)
{
    snd_pcm_t *pcm = nullptr;
    // Non-blocking, so a device in use fails at once instead of holding up the program.
    if (snd_pcm_open(&pcm, name, SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK) < 0)
        return false;
    const bool real = snd_pcm_type(pcm) != SND_PCM_TYPE_NULL;
    snd_pcm_close(pcm);
    return real;
}

// A card with a capture device: it counts even while a sound server holds it open.
bool CardCanCapture()
{
    // ALSA's iteration starts from -1 and gives -1 again after the last card; the devices below
    // work the same way.
    for (int card = -1; snd_card_next(&card) == 0 && card >= 0;) {
        snd_ctl_t *ctl = nullptr;
        if (snd_ctl_open(&ctl, ("hw:" + std::to_string(card)).c_str(), 0) < 0)
            continue;
        bool found = false;
        for (int device = -1; !found && snd_ctl_pcm_next_device(ctl, &device) == 0 && device >= 0;) {
            snd_pcm_info_t *info = nullptr;
            snd_pcm_info_alloca(&info);
            snd_pcm_info_set_device(info, unsigned(device));
            snd_pcm_info_set_subdevice(info, 0);
            snd_pcm_info_set_stream(info, SND_PCM_STREAM_CAPTURE);
            // The query fails for a device without a capture stream, so success is the answer and
            // the device itself is never opened.
            found = snd_ctl_pcm_info(ctl, info) == 0;
        }
        snd_ctl_close(ctl);
        if (found)
            return true;
    }
    return false;
}

// ALSA reports a missing card on stderr; here that is an answer, not an error.
void Quiet(const char *, int, const char *, int, const char *, ...) {}

} // namespace

bool SoundCanRecord()
{
    // The handler is process-wide, so nullptr puts ALSA's default back after the probe.
    snd_lib_error_set_handler(Quiet);
    const bool can = CardCanCapture() || CaptureOpens("default");
    snd_lib_error_set_handler(nullptr);
    return can;
}

bool SonviraAvailability(const LineArray &settings, const std::function<bool()> &probe)
{
    std::string value;
    if (FindValue(settings, "[Sonvira]", "available", value) >= 0) {
        // Trailing spaces and carriage returns are cut, so "on \r" counts as "on". The comparison
        // is exact: "ON" goes to the probe, as "auto" does.
        while (!value.empty() && (value.back() == ' ' || value.back() == '\r'))
            value.pop_back();
        if (value == "on" || value == "1")
            return true;
        if (value == "off" || value == "0")
            return false;
    }
    return probe();
}
