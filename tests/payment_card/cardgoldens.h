#pragma once
// The setup window's test requests as the card service receives them: the
// pre-authorization of 5 (6 authorized) and its capture with a tip of 1 after
// the fake service's first approval, merchant 494901.

namespace tamzo::test {

inline const char* const kPreAuthGolden =
    "<?xml version=\"1.0\"?>\r\n"
    "<TStream><Transaction>\r\n"
    "<MerchantID>494901</MerchantID>\r\n"
    "<OperatorID></OperatorID>\r\n"
    "<TranType>Credit</TranType>\r\n"
    "<TranCode>PreAuth</TranCode>\r\n"
    "<InvoiceNo>3907</InvoiceNo>\r\n"
    "<RefNo>3907</RefNo>\r\n"
    "<Account><Track2>4003000123456781=08091010000000000000</Track2><Name>JOHN TESTCARD</Name></Account>\r\n"
    "<Amount><Purchase>5.00</Purchase><Authorize>6.00</Authorize></Amount>\r\n"
    "<TranInfo>\r\n"
    "<AuthCode>na</AuthCode>\r\n"
    "</TranInfo>\r\n"
    "</Transaction></TStream>";

inline const char* const kCaptureGolden =
    "<?xml version=\"1.0\"?>\r\n"
    "<TStream><Transaction>\r\n"
    "<MerchantID>494901</MerchantID>\r\n"
    "<OperatorID></OperatorID>\r\n"
    "<TranType>Credit</TranType>\r\n"
    "<TranCode>PreAuthCapture</TranCode>\r\n"
    "<InvoiceNo>3907</InvoiceNo>\r\n"
    "<RefNo>NoRefno</RefNo>\r\n"
    "<Account><Track2>4003000123456781=08091010000000000000</Track2><Name>JOHN TESTCARD</Name></Account>\r\n"
    "<Amount><Purchase>5.00</Purchase><Gratuity>1.00</Gratuity><Authorize>6.00</Authorize></Amount>\r\n"
    "<TranInfo>\r\n"
    "<AuthCode>A00001</AuthCode>\r\n"
    "<AcqRefData>KbE0001</AcqRefData>\r\n"
    "</TranInfo>\r\n"
    "</Transaction></TStream>";

}  // namespace tamzo::test
