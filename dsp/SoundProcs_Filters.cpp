// Stereo filters whose state lives in a caller's float64 record, so that a long-running filter
// keeps its precision while the audio stays float32. The records are described in
// SoundProcs_Table.h; each channel has its own history.
#include "dsp/SoundProcs_p.h"

namespace SoundProcsKernels {

void OnePole(const float* Source, float* Dest, uint32_t Length, TOnePoleState* State) {
  for (uint32_t k = 0; k < Length; ++k) {
    for (int Channel = 0; Channel < 2; ++Channel) {
      double& Z = State->Z[Channel];
      Z += State->Coef * (Source[2 * k + Channel] - Z);
      Dest[2 * k + Channel] = static_cast<float>(Z);
    }
  }
}

void DcBlock(const float* Source, float* Dest, uint32_t Length, TDcBlockState* State) {
  for (uint32_t k = 0; k < Length; ++k) {
    for (int Channel = 0; Channel < 2; ++Channel) {
      const double Input = Source[2 * k + Channel];
      const double Output = Input - State->X1[Channel] + State->Pole * State->Y1[Channel];
      State->X1[Channel] = Input;
      State->Y1[Channel] = Output;
      Dest[2 * k + Channel] = static_cast<float>(Output);
    }
  }
}

void Biquad(const float* Source, float* Dest, uint32_t Length, TBiquadState* State) {
  for (uint32_t k = 0; k < Length; ++k) {
    for (int Channel = 0; Channel < 2; ++Channel) {
      const double Input = Source[2 * k + Channel];
      const double Output = State->B0 * Input + State->Z1[Channel];
      State->Z1[Channel] = State->B1 * Input - State->A1 * Output + State->Z2[Channel];
      State->Z2[Channel] = State->B2 * Input - State->A2 * Output;
      Dest[2 * k + Channel] = static_cast<float>(Output);
    }
  }
}

}  // namespace SoundProcsKernels
