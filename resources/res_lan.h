// Resource ids: the LAN transfer to the phone.
#pragma once

#define IDD_QRCODE 196
#define IDC_QR_IPLABEL 1063
#define IDC_QR_IPLIST 1064
#define IDC_QR_GENERATE 1065
#define IDS_QR_NO_ADDRESS 932
