// Where mixed sound goes. A device pulls frames from the mixer on its own
// schedule (a real one from its audio thread); Open fails softly, so a
// machine without sound simply stays silent.
#pragma once

namespace Stage
{

class AudioMixer;

class IAudioDevice
{
public:
    virtual ~IAudioDevice() = default;
    // Starts pulling from the mixer; false when no output could be opened.
    virtual bool Open(AudioMixer& mixer) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual int SampleRate() const = 0;
};

} // namespace Stage
